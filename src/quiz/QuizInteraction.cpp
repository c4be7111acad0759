#include "quiz/QuizInteraction.h"

#include "quiz/QuizQuestionData.h"
#include "tracking/SCORM.h"

#include <QLocale>

#include <cmath>

namespace quiz {

using tracking::SCORM;

namespace {

// Numbers as a script would print them: 10, 2.5, NaN.
QString numberText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// The record's fields are separated by ";": one in a field (the course's question ID, the
// learner's comment) would shift the fields after it, so it travels as a comma.
QString fieldText(QString text)
{
    return text.replace(QLatin1Char(';'), QLatin1Char(','));
}

} // namespace

QString QuizInteraction::score(const QuizQuestionData &question, const QList<bool> &chosen)
{
    const qsizetype count = std::min(question.answers.size(), chosen.size());
    for (qsizetype i = count - 1; i >= 0; --i) {
        if (chosen.at(i))
            return numberText(question.answers.at(i).score);
    }
    return QString();
}

QList<QStringList> QuizInteraction::records(const QuizQuestionData &question,
                                            const QList<bool> &chosen, qint64 nowMs,
                                            qint64 elapsedMs)
{
    const QString exitTime = SCORM::getFormattedTime(nowMs, false);
    const QString elapsed = SCORM::getFormattedTime(elapsedMs, true);
    const QString points = score(question, chosen);
    const auto record = [&](const char *type, const QString &first, const QString &second,
                            const QString &result) {
        return QStringList {exitTime,
                            fieldText(question.id),
                            QStringLiteral("null"),
                            QLatin1String(type),
                            first,
                            second,
                            result,
                            points,
                            elapsed};
    };
    const auto commentRecord = [&] {
        return record(FILL_IN, QStringLiteral("text"), fieldText(question.comment),
                      QStringLiteral("neutral"));
    };

    QList<QStringList> records;
    if (question.isFreeText()) {
        if (!question.comment.isEmpty())
            records.append(commentRecord());
        return records;
    }
    records.append(record(TRUE_FALSE, QLatin1String(question.correct ? "f" : "t"),
                          QStringLiteral("t"),
                          QLatin1String(question.correct ? "correct" : "wrong")));
    if (!question.comment.isEmpty())
        records.append(commentRecord());
    return records;
}

} // namespace quiz
