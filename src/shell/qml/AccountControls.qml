import QtQuick
import Lectern.Movie
import Lectern.Shell

// Log out, at the header's right.
LogoutButton {
    objectName: "logoutBtn"
    accessibleName: "Log out"
    x: parent ? parent.width - width - 8 : 0; y: 6
    width: 96; height: 44
    RectangleShape { width: 96; height: 44; radius: 10; fillColor: "#2b3b5e" }
    TextField {
        x: 4; y: 11; width: 88; height: 22
        fontFamily: "Arial"; fontSize: 15; bold: true; color: "#ffffff"
        align: TextField.AlignCenter
        text: "Log out"
    }
}
