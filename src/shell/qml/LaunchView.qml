import QtQuick
import Lectern.Movie
import Lectern.Shell
import "qrc:/lectern/shell" as Shell

// The "launch" view: the offer to open this app's course, or the course list.
View {
    id: view
    objectName: "launch"
    width: 1070; height: 650
    readonly property bool roomy: view.height >= 560

    RectangleShape { width: view.width; height: view.height; fillColor: "#eef1f6" }
    Shell.Header { rightReserved: 104 }
    Shell.AccountControls { }

    // The form scrolls where the window is too short for it (a phone held sideways).
    Flickable {
        id: scroller
        y: 56; width: view.width; height: view.height - 56
        contentWidth: view.width; contentHeight: card.y + card.height + 8
        clip: true; boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        Launch {
            id: card
            objectName: "panel"
            width: Math.min(view.width - 24, 460)
            height: column.height + 40
            x: (view.width - width) / 2
            y: Math.max(8, (scroller.height - height) / 2)
            Shell.Card { width: card.width; height: card.height }
            Column {
                id: column
                x: 20; y: 20; width: card.width - 40; spacing: 10
                Shell.BigLogo { visible: view.roomy }
                TextField {
                    objectName: "title"
                    width: column.width; height: 30
                    fontFamily: "Arial"; fontSize: 21; bold: true; color: "#1d2b45"
                    align: TextField.AlignCenter
                }
                Profile {
                    objectName: "profile"
                    width: column.width; height: 20
                    TextField {
                        objectName: "email"
                        width: column.width; height: 20
                        fontFamily: "Arial"; fontSize: 14; color: "#56617a"
                        align: TextField.AlignCenter
                    }
                }
                TextField {
                    objectName: "launch"
                    width: column.width; autoSize: TextField.Left
                    wordWrap: true; multiline: true
                    fontFamily: "Arial"; fontSize: 17; color: "#1d2b45"
                    align: TextField.AlignCenter
                }
                View {
                    objectName: "offline_note"
                    width: column.width; height: 36
                    RectangleShape { width: column.width; height: 36; radius: 8; fillColor: "#fff3d6"; lineColor: "#e7b84a"; lineWidth: 1 }
                    Image { x: 10; y: 6; width: 24; height: 24; source: "icons/offline.svg"; sourceSize: Qt.size(24, 24) }
                    TextField {
                        x: 42; y: 9; width: column.width - 52; height: 20
                        fontFamily: "Arial"; fontSize: 14; color: "#7a5800"
                        text: "Your progress is kept on this device until you are online."
                    }
                }
                LoginError {
                    objectName: "error"
                    width: column.width; height: errorNotice.height
                    Shell.Notice { id: errorNotice; error: true }
                }
                LoginInvalid {
                    objectName: "invalid"
                    width: column.width; height: invalidNotice.height
                    Shell.Notice { id: invalidNotice; error: true; text: "Your stored password is no longer accepted." }
                }
                View {
                    width: column.width; height: 48
                    YesLaunchButton {
                        id: yes
                        objectName: "yes_please"
                        accessibleName: "Launch the course"
                        width: no.visible ? (column.width - 12) / 2 : column.width; height: 48
                        Shell.ButtonFace { text: "Launch" }
                    }
                    NoLaunchButton {
                        id: no
                        objectName: "no_show_my_courses"
                        accessibleName: "Show my courses"
                        x: (column.width + 12) / 2; width: (column.width - 12) / 2; height: 48
                        Shell.ButtonFace { text: "Show my courses"; primary: false }
                    }
                }
            }
        }
    }

    LoginOverlay {
        objectName: "loginOverlay"
        width: view.width; height: view.height
        RectangleShape { width: view.width; height: view.height; fillColor: "#b3eef1f6" }
        LoginSpinner {
            objectName: "spinner"
            x: (view.width - 56) / 2; y: (view.height - 56) / 2
            width: 56; height: 56
            Shell.Spinner { }
        }
    }
}
