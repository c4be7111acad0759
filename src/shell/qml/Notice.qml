import QtQuick
import Lectern.Movie

// A notice strip: amber for a warning, red for an error; its text is `message`.
View {
    id: notice
    property bool error: false
    property alias text: message.text
    width: parent ? parent.width : 300
    height: Math.max(36, message.height + 16)
    RectangleShape {
        width: notice.width; height: notice.height; radius: 8
        fillColor: notice.error ? "#fde8e8" : "#fff3d6"
        lineColor: notice.error ? "#e59a9a" : "#e7b84a"; lineWidth: 1
    }
    TextField {
        id: message
        objectName: "message"
        x: 12; y: 8; width: notice.width - 24
        wordWrap: true; multiline: true; autoSize: TextField.Left
        fontFamily: "Arial"; fontSize: 14; color: notice.error ? "#a32020" : "#7a5800"
    }
}
