import QtQuick
import Lectern.Movie

// The arrow between two categories.
View {
    width: 6
    height: 8
    TriangleShape {
        y: -2
        width: 6
        height: 8
        direction: TriangleShape.Right
        fillColor: "#7f96b8"
    }
}
