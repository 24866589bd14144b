// The library half of the served release (see UpdateProbe.cpp): its version, which the program
// can only report when the library of the new tree is the one loaded.
extern "C" const char* updateProbeVersion();

extern "C" const char* updateProbeVersion()
{
    return "999.0";
}
