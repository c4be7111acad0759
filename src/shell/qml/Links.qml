import QtQuick
import Lectern.Movie
import Lectern.Shell

// Support and website links, side by side.
View {
    id: links
    width: parent ? parent.width : 300
    height: 44
    EmailLink {
        objectName: "emailLink"
        accessibleName: "E-mail support"
        width: links.width / 2; height: 44
        TextField {
            y: 12; width: links.width / 2; height: 22
            fontFamily: "Arial"; fontSize: 15; color: "#2f6fed"; underline: true
            align: TextField.AlignCenter
            text: "E-mail support"
        }
    }
    WebsiteLink {
        objectName: "websiteLink"
        accessibleName: "Our website"
        x: links.width / 2; width: links.width / 2; height: 44
        TextField {
            y: 12; width: links.width / 2; height: 22
            fontFamily: "Arial"; fontSize: 15; color: "#2f6fed"; underline: true
            align: TextField.AlignCenter
            text: "Our website"
        }
    }
}
