import QtQuick

// Children in rows that wrap at the layout's width, left-aligned and top-aligned in their rows, each
// at its own size; `spacing` between neighbours and between rows. Without a width every child goes
// in one row; a child wider than the width still gets a row of its own.
Flow {
    flow: Flow.LeftToRight
    layoutDirection: Qt.LeftToRight
}
