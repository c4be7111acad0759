import QtQuick
import Lectern.Quiz

// Template 1: the quiz on the screen area between the room's top and bottom bars. The quiz
// itself (quiz/Quiz) is kept for the run and put in by the template.
QuizScreen {
    width: 1070
    height: 650
}
