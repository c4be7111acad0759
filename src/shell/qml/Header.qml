import QtQuick
import Lectern.Movie
import Lectern.Shell

// The bar at the top of the app's views: the small logo and the course title; views put their
// back, profile and logout controls over it.
View {
    id: header
    property bool roomForBack: false
    property real rightReserved: 0
    width: parent ? parent.width : 1070
    height: 56
    RectangleShape {
        width: header.width; height: 56
        fillColor: "#1d2b45"
        shadow.enabled: true; shadow.distance: 2; shadow.angle: 90
        shadow.blurX: 6; shadow.blurY: 6; shadow.alpha: 0.35; shadow.color: "#0b1220"
    }
    LogoSmall {
        objectName: "logoSmall"
        x: header.roomForBack ? 52 : 14; y: 12
        EllipseShape {
            objectName: "default_logo"
            width: 32; height: 32
            fillColor: "#2f6fed"
            TextField {
                x: 0; y: 5; width: 32; height: 22
                fontFamily: "Arial"; fontSize: 16; bold: true; color: "#ffffff"
                align: TextField.AlignCenter
                text: "L"
            }
        }
    }
    // One line, shortened with an ellipsis where it would reach the controls on its right.
    Text {
        objectName: "title_text"
        x: (header.roomForBack ? 52 : 14) + 42; y: 0
        width: Math.max(40, header.width - x - 12 - header.rightReserved); height: 56
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText; elide: Text.ElideRight; maximumLineCount: 1
        font.family: "Arial"; font.pixelSize: 18; font.bold: true; color: "#ffffff"
    }
}
