import QtQuick
import Lectern.Movie

// A row of the login form: the field's label, and the marker of the field beside it.
View {
    id: row
    property alias label: caption.text
    width: parent ? parent.width : 300
    height: 40
    TextField {
        id: caption
        y: 10; width: 92; height: 22
        fontFamily: "Arial"; fontSize: 14; bold: true; color: "#56617a"
    }
}
