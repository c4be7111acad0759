#include "quiz/registerTemplates.h"

#include "platform/Layouts.h"
#include "quiz/QuizScreen.h"
#include "room/TemplateRegistry.h"

namespace quiz {

void registerTemplates()
{
    room::TemplateRegistry::add(QLatin1String(QuizScreen::NAME), []() -> room::Screen * {
        return platform::Layouts::create<QuizScreen>(QLatin1String(QuizScreen::LAYOUT));
    });
}

} // namespace quiz
