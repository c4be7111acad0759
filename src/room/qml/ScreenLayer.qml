import QtQuick
import Lectern.Movie
import Lectern.Room
import Lectern.Widgets

// The screen navigator's layer: the screen's pictures, its title and body panels, the body's
// mask and scroll bar, and the previous and next buttons (placed at run time). Positions of the
// texts and pictures come from the course; the template of the screen goes below all of this.
ScreenNavigatorLayout {
    width: 1070
    height: 650

    View { objectName: "imageHolder" }

    ContentWrapper {
        objectName: "titleField"
        width: 620
        TextField { objectName: "contentField"; fontFamily: "Arial"; fontSize: 12; color: "#000000" }
    }
    ContentWrapper {
        objectName: "contentField"
        width: 520
        TextField { objectName: "contentField"; fontFamily: "Arial"; fontSize: 12; color: "#000000" }
    }

    RectangleShape { objectName: "contentMask"; width: 520; height: 260; fillColor: "#00000000" }

    ScrollBar {
        objectName: "scrollBar"
        width: 14; height: 200
        RectangleShape { objectName: "track"; y: 18; width: 14; height: 164; radius: 7; fillColor: "#dde2ea" }
        RectangleShape { objectName: "thumb"; y: 18; width: 14; height: 40; radius: 7; fillColor: "#2f6fed" }
        MovieButton {
            objectName: "up"; width: 14; height: 14
            RectangleShape { objectName: "up"; width: 14; height: 14; radius: 7; fillColor: "#56617a"
                Image { anchors.centerIn: parent; source: "icons/chevron-up.svg"; sourceSize: Qt.size(12, 12) } }
        }
        MovieButton {
            objectName: "down"; y: 186; width: 14; height: 14
            RectangleShape { objectName: "up"; width: 14; height: 14; radius: 7; fillColor: "#56617a"
                Image { anchors.centerIn: parent; source: "icons/chevron-down.svg"; sourceSize: Qt.size(12, 12) } }
        }
    }

    NavigationButton {
        objectName: "prevScreenButton"
        x: 740; y: 576
        label: "Back"; icon: "icons/arrow-left.svg"; iconFirst: true
    }
    // At the finish screen, where next is withdrawn: leaving the course, as home does.
    NavigationButton {
        objectName: "finishButton"
        x: 888; y: 576
        visible: false
        label: "Finish"; icon: "icons/check.svg"
        accessibleName: "Finish the course"; tabIndex: 3
    }
    NavigationButton {
        objectName: "nextScreenButton"
        x: 888; y: 576
        label: "Next"; icon: "icons/arrow-right.svg"
    }
}
