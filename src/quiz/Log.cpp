#include "quiz/Log.h"

Q_LOGGING_CATEGORY(lcQuiz, "lectern.quiz", QtInfoMsg)
