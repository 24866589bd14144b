/*
 * Picks one quotation from a fixed table by the calendar day, with no stored state: the same day,
 * zone and table give the same entry. The moment is turned into a local date, the date into a
 * count of days since 1970-01-01, and that count into a position in the table. The position
 * depends on the table's size as well as on the day, so adding or removing an entry changes which
 * quotation most days show.
 */
#include "QuoteOfTheDay.h"

#include <QtCore/QDate>

#include <cmath>

namespace pellandrine::QuoteOfTheDay {

// The table is built on the first call and lives until the program ends, so references to the list
// and to its entries stay valid for callers that keep them. Later calls return the same list
// without building it again. The order matters: moving an entry moves the day on which it appears.
const QList<Quote>& all()
{
    // Old enough to belong to everyone: sayings and lines of writers long gone.
    static const QList<Quote> quotes{
        {QStringLiteral("The unexamined life is not worth living."), QStringLiteral("Socrates")},
        {QStringLiteral("Well begun is half done."), QStringLiteral("Aristotle")},
        {QStringLiteral("No man ever steps in the same river twice."), QStringLiteral("Heraclitus")},
        {QStringLiteral("The journey of a thousand miles begins with a single step."), QStringLiteral("Laozi")},
        {QStringLiteral("Real knowledge is to know the extent of one's ignorance."), QStringLiteral("Confucius")},
        {QStringLiteral("While we are postponing, life speeds by."), QStringLiteral("Seneca")},
        {QStringLiteral("Waste no more time arguing about what a good man should be. Be one."),
         QStringLiteral("Marcus Aurelius")},
        {QStringLiteral("First say to yourself what you would be; and then do what you have to do."),
         QStringLiteral("Epictetus")},
        {QStringLiteral("Iron rusts from disuse; water loses its purity from stagnation."),
         QStringLiteral("Leonardo da Vinci")},
        {QStringLiteral("Knowledge is power."), QStringLiteral("Francis Bacon")},
        {QStringLiteral("I think, therefore I am."), QStringLiteral("René Descartes")},
        {QStringLiteral("If I have seen further, it is by standing on the shoulders of giants."),
         QStringLiteral("Isaac Newton")},
        {QStringLiteral("Genius is one percent inspiration and ninety-nine percent perspiration."),
         QStringLiteral("Thomas Edison")},
        {QStringLiteral("Well done is better than well said."), QStringLiteral("Benjamin Franklin")},
        {QStringLiteral("Lost time is never found again."), QStringLiteral("Benjamin Franklin")},
        {QStringLiteral("Our life is frittered away by detail. Simplify, simplify."),
         QStringLiteral("Henry David Thoreau")},
        {QStringLiteral("Nothing great was ever achieved without enthusiasm."), QStringLiteral("Ralph Waldo Emerson")},
        {QStringLiteral("Courage is resistance to fear, mastery of fear, not absence of fear."),
         QStringLiteral("Mark Twain")},
        {QStringLiteral("Experience is the name everyone gives to their mistakes."), QStringLiteral("Oscar Wilde")},
        {QStringLiteral("Brevity is the soul of wit."), QStringLiteral("William Shakespeare")},
        {QStringLiteral("Hope is the thing with feathers that perches in the soul."), QStringLiteral("Emily Dickinson")},
        {QStringLiteral("Tell all the truth but tell it slant."), QStringLiteral("Emily Dickinson")},
        {QStringLiteral("It was the best of times, it was the worst of times."), QStringLiteral("Charles Dickens")},
        {QStringLiteral("All happy families are alike; each unhappy family is unhappy in its own way."),
         QStringLiteral("Leo Tolstoy")},
        {QStringLiteral("Man is born free, and everywhere he is in chains."), QStringLiteral("Jean-Jacques Rousseau")},
        {QStringLiteral("Doubt is not a pleasant condition, but certainty is absurd."), QStringLiteral("Voltaire")},
        {QStringLiteral("The best is the enemy of the good."), QStringLiteral("Voltaire")},
        {QStringLiteral("The mind is not a vessel to be filled, but a fire to be kindled."), QStringLiteral("Plutarch")},
        {QStringLiteral("He who has a why to live can bear almost any how."), QStringLiteral("Friedrich Nietzsche")},
        {QStringLiteral("Those who cannot remember the past are condemned to repeat it."),
         QStringLiteral("George Santayana")},
        {QStringLiteral("Energy and persistence conquer all things."), QStringLiteral("Benjamin Franklin")},
        {QStringLiteral("Facts are stubborn things."), QStringLiteral("John Adams")},
        {QStringLiteral("Adopt the pace of nature: her secret is patience."), QStringLiteral("Ralph Waldo Emerson")},
        {QStringLiteral("Fortune favours the bold."), QStringLiteral("Virgil")},
        {QStringLiteral("I came, I saw, I conquered."), QStringLiteral("Julius Caesar")},
        {QStringLiteral("The only way to have a friend is to be one."), QStringLiteral("Ralph Waldo Emerson")},
        {QStringLiteral("There is nothing either good or bad, but thinking makes it so."),
         QStringLiteral("William Shakespeare")},
        {QStringLiteral("Dwell on the beauty of life. Watch the stars, and see yourself running with them."),
         QStringLiteral("Marcus Aurelius")},
        {QStringLiteral("Nature does not hurry, yet everything is accomplished."), QStringLiteral("Laozi")},
        {QStringLiteral("He who knows others is wise; he who knows himself is enlightened."), QStringLiteral("Laozi")},
        {QStringLiteral("Do what you can, with what you have, where you are."), QStringLiteral("Theodore Roosevelt")},
        {QStringLiteral("Far and away the best prize that life offers is the chance to work hard at work worth doing."),
         QStringLiteral("Theodore Roosevelt")},
        {QStringLiteral("Music is the universal language of mankind."), QStringLiteral("Henry Wadsworth Longfellow")},
        {QStringLiteral("A thing of beauty is a joy for ever."), QStringLiteral("John Keats")},
        {QStringLiteral("Hope springs eternal in the human breast."), QStringLiteral("Alexander Pope")},
        {QStringLiteral("To err is human; to forgive, divine."), QStringLiteral("Alexander Pope")},
        {QStringLiteral("A little learning is a dangerous thing."), QStringLiteral("Alexander Pope")},
        {QStringLiteral("Heaven is under our feet as well as over our heads."), QStringLiteral("Henry David Thoreau")},
        {QStringLiteral("Whatever is worth doing at all is worth doing well."), QStringLiteral("Lord Chesterfield")},
        {QStringLiteral("Knowledge comes, but wisdom lingers."), QStringLiteral("Alfred, Lord Tennyson")},
        {QStringLiteral("'Tis better to have loved and lost than never to have loved at all."),
         QStringLiteral("Alfred, Lord Tennyson")},
        {QStringLiteral("The true art of memory is the art of attention."), QStringLiteral("Samuel Johnson")},
        {QStringLiteral("Curiosity is one of the permanent and certain characteristics of a vigorous intellect."),
         QStringLiteral("Samuel Johnson")},
        {QStringLiteral("The beginning is the most important part of the work."), QStringLiteral("Plato")},
        {QStringLiteral("Philosophy begins in wonder."), QStringLiteral("Plato")},
        {QStringLiteral("One today is worth two tomorrows."), QStringLiteral("Benjamin Franklin")},
        {QStringLiteral("An ounce of prevention is worth a pound of cure."), QStringLiteral("Benjamin Franklin")},
        {QStringLiteral("Hitch your wagon to a star."), QStringLiteral("Ralph Waldo Emerson")},
        {QStringLiteral("Speak softly and carry a big stick; you will go far."), QStringLiteral("Theodore Roosevelt")},
        {QStringLiteral("Beauty is truth, truth beauty."), QStringLiteral("John Keats")},
    };
    // With 60 entries, neighbours in the table appear 13 days apart, because 13 × 37 = 481 is one
    // more than 8 × 60. Lines by one author that stand side by side therefore do not follow each
    // other on successive days.
    return quotes;
}

// Returns a reference into the static table, not a copy, so the caller owns nothing and the entry
// outlives the call.
const Quote& quote(const QDateTime& date, const QTimeZone& zone)
{
    const QList<Quote>& quotes = all();
    // The size is taken from the table itself, so the index fits whatever its length, as long as
    // it holds at least one entry. For an empty table the index would be 0, which at() does not
    // accept.
    return quotes.at(dayIndex(date, zone, int(quotes.size())));
}

// Steps through the table 37 places a day. With a count of 60, day 0 gives 0, day 1 gives 37 and
// day 2 gives 74 − 60 = 14. A new count must not be a multiple of 37, or the entries no longer all
// get a turn: with 74, only positions 0 and 37 would ever come up.
int dayIndex(const QDateTime& date, const QTimeZone& zone, int count)
{
    // Keeps the remainder below from dividing by 0.
    if (count < 1)
        return 0;
    constexpr qint64 epochJulianDay = 2440588; // 1970-01-01
    // The zone is applied before the time of day is dropped. 23:30 UTC on 1970-01-01 is already
    // 1970-01-02 in a zone one hour ahead, so it counts as day 1 and gives 37, not 0.
    const QDate local = date.toTimeZone(zone).date();
    qint64 days = 0;
    // Without a valid local date the day is counted in UTC from the seconds. Rounding down matters
    // before 1970: one second before the epoch must be day −1, while integer division would cut it
    // to day 0.
    if (local.isValid())
        days = local.toJulianDay() - epochJulianDay;
    else
        days = qint64(std::floor(double(date.toSecsSinceEpoch()) / 86400.0));
    // The remainder of a negative number is zero or negative in C++, so count is added and the
    // remainder taken again. Day −1 gives −37, then 23. The second remainder is needed for day 0,
    // where 0 + 60 must come back to 0.
    return int(((days * 37) % count + count) % count);
}

} // namespace pellandrine::QuoteOfTheDay
