import QtQuick
import Lectern.Quiz
import "." as Layouts

// Template 1: the quiz on the screen area between the room's top and bottom bars.
QuizScreen {
    width: 1070
    height: 650
    Layouts.Quiz { objectName: "quiz"; y: 56 }
}
