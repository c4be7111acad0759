import QtQuick
import Lectern.Movie
import Lectern.Shell
import "qrc:/lectern/shell" as Shell

// The "login" view: the login form on a card under the header; the notices of a request and
// the cover that stands over the view while one runs.
View {
    id: view
    objectName: "login"
    width: 1070; height: 650
    readonly property bool roomy: view.height >= 520

    RectangleShape { width: view.width; height: view.height; fillColor: "#eef1f6" }
    Shell.Header { roomForBack: back.visible }
    Shell.BackControl { id: back }

    // The form scrolls where the window is too short for it (a phone held sideways).
    Flickable {
        id: scroller
        y: 56; width: view.width; height: view.height - 56
        contentWidth: view.width; contentHeight: form.y + form.height + 8
        clip: true; boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        Login {
            id: form
            objectName: "form"
            width: Math.min(view.width - 24, 440)
            height: column.height + 40
            x: (view.width - width) / 2
            y: Math.max(8, Math.min(64, (scroller.height - height) / 2))

            RectangleShape {
                width: form.width; height: form.height; radius: 14
                fillColor: "#ffffff"; lineColor: "#dde2ea"; lineWidth: 1
                shadow.enabled: true; shadow.distance: 3; shadow.angle: 90
                shadow.blurX: 12; shadow.blurY: 12; shadow.alpha: 0.18; shadow.color: "#0b1220"
            }
            Column {
                id: column
                x: 20; y: 20
                width: form.width - 40
                spacing: 10

                TextField {
                    visible: view.roomy
                    width: column.width; height: 30
                    fontFamily: "Arial"; fontSize: 22; bold: true; color: "#1d2b45"
                    text: "Log in"
                }
                Shell.Notice { objectName: "no_internet"; text: "No internet connection: signing in needs one." }
                Shell.Notice { objectName: "missing"; error: true; visible: false }
                LoginInvalid {
                    objectName: "invalid"
                    width: column.width; height: invalidNotice.height
                    Shell.Notice { id: invalidNotice; error: true; text: "The user name or the password is not right." }
                }
                LoginError {
                    objectName: "error"
                    width: column.width; height: errorNotice.height
                    Shell.Notice { id: errorNotice; error: true }
                }
                // Where the fields go (the form puts them there), each beside its label.
                Shell.FieldRow { label: "User name"; View { objectName: "username"; x: 96; width: column.width - 106; height: 40 } }
                Shell.FieldRow { label: "Password"; View { objectName: "password"; x: 96; width: column.width - 106; height: 40 } }
                Shell.FieldRow { label: "Company"; objectName: "companyRow"; View { objectName: "url"; x: 96; width: column.width - 106; height: 40 } }
                TextField {
                    objectName: "project_url"
                    width: column.width; height: 20
                    fontFamily: "Arial"; fontSize: 13; color: "#56617a"
                }
                TextField {
                    objectName: "not_registered"
                    width: column.width; autoSize: TextField.Left
                    wordWrap: true; multiline: true
                    fontFamily: "Arial"; fontSize: 13; color: "#56617a"
                    text: "Sign in with the account you have at %LMSURL%."
                }
                ShellButton {
                    objectName: "login_btn"
                    accessibleName: "Log in"
                    width: column.width; height: 48
                    Shell.ButtonFace { text: "Log in" }
                }
                ForgetButton {
                    objectName: "forget"
                    accessibleName: "Forgot your password?"
                    width: column.width; height: 44
                    TextField {
                        y: 12; width: column.width; height: 22
                        fontFamily: "Arial"; fontSize: 15; color: "#2f6fed"; underline: true
                        align: TextField.AlignCenter
                        text: "Forgot your password?"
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
