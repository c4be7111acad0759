#include "tracking/Variables.h"
#include "tracking/Log.h"
#include "tracking/SCORM.h"
#include "tracking/conversions.h"

#include "common/utils/numbers.h"
#include "platform/Log.h"

namespace tracking {

namespace {

struct ModelState
{
    QList<course::VariableDeclaration> declarations;
    std::shared_ptr<Variables> instance;
};

ModelState &state()
{
    static ModelState s;
    return s;
}

} // namespace

void Variables::setDeclarations(QList<course::VariableDeclaration> declarations)
{
    state().declarations = std::move(declarations);
}

Variables &Variables::getInstance()
{
    ModelState &s = state();
    if (s.instance)
        return *s.instance;
    s.instance.reset(new Variables());
    SCORMInterface *backend = SCORM::getInterface();
    if (!backend || backend->loaded()) {
        if (!backend)
            platform::logDebug(lcTracking(), QStringLiteral("Variables"),
                               QStringLiteral("getInstance"),
                               QStringLiteral("no tracking back-end; the defaults are used"));
        s.instance->read();
    } else {
        // The model may be reset before the load ends; the listener must not outlive it.
        std::weak_ptr<Variables> model = s.instance;
        backend->signalSet().loaded().addOnce([model](bool) {
            if (const std::shared_ptr<Variables> alive = model.lock())
                alive->read();
        });
    }
    return *s.instance;
}

void Variables::reset()
{
    state().instance.reset();
    state().declarations.clear();
}

Variables::Variables() = default;
Variables::~Variables() = default;

void Variables::read()
{
    for (const course::VariableDeclaration &declaration : std::as_const(state().declarations)) {
        const double defaultValue = common::parseLeadingNumber(declaration.text);
        _values.insert(declaration.name, SCORM::getVariable(declaration.name, defaultValue));
        if (!_names.contains(declaration.name))
            _names.append(declaration.name);
        ++_count;
    }
}

QVariantMap Variables::getAll() const
{
    return _values;
}

void Variables::setAll(const QVariantMap &object)
{
    for (const QString &name : std::as_const(_names)) {
        const auto member = object.constFind(name);
        QVariant value;
        if (member != object.constEnd() && member->isValid())
            value = toNumber(*member);
        _values.insert(name, value);
        SCORM::setVariable(name, value.isValid() ? value.toDouble() : toNumber(QVariant()));
    }
    signalSet().change().dispatch();
}

QString Variables::toString() const
{
    QStringList pairs;
    for (const QString &name : _names) {
        const QVariant value = _values.value(name);
        pairs << name + QLatin1Char(':')
                + (value.isValid() ? formatNumber(value.toDouble()) : QStringLiteral("undefined"));
    }
    return pairs.join(QStringLiteral(", "));
}

common::VariablesSignalSet &Variables::signalSet()
{
    if (!_signals)
        _signals = std::make_unique<common::VariablesSignalSet>();
    return *_signals;
}

} // namespace tracking
