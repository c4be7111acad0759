#include "common/signals/LoginStateSignalSet.h"
#include "common/signals/SCORMSignalSet.h"
#include "common/signals/Signal.h"
#include "common/signals/StateSignalSet.h"
#include "common/signals/VariablesSignalSet.h"

#include <QTest>

using namespace common;

class TestSignals : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void dispatchCallsListenersInOrderWithValues()
    {
        Signal<int, QString> signal;
        QStringList calls;
        signal.add(
            [&](int n, const QString &s) { calls << QStringLiteral("a%1%2").arg(n).arg(s); });
        signal.add(
            [&](int n, const QString &s) { calls << QStringLiteral("b%1%2").arg(n).arg(s); });
        signal.dispatch(1, QStringLiteral("x"));
        signal.dispatch(2, QStringLiteral("y"));
        QCOMPARE(calls, (QStringList {"a1x", "b1x", "a2y", "b2y"}));
    }

    void addOnceRunsAtTheNextDispatchOnly()
    {
        Signal<> signal;
        int once = 0, always = 0;
        signal.addOnce([&] { ++once; });
        signal.add([&] { ++always; });
        signal.dispatch();
        signal.dispatch();
        QCOMPARE(once, 1);
        QCOMPARE(always, 2);
        QCOMPARE(signal.numListeners(), 1);
    }

    void removeAndRemoveAll()
    {
        Signal<bool> signal;
        int calls = 0;
        const auto id = signal.add([&](bool) { ++calls; });
        signal.add([&](bool) { ++calls; });
        QVERIFY(signal.remove(id));
        QVERIFY(!signal.remove(id));
        signal.dispatch(true);
        QCOMPARE(calls, 1);
        signal.removeAll();
        signal.dispatch(true);
        QCOMPARE(calls, 1);
    }

    void listenerRemovedDuringDispatchIsNotCalled()
    {
        Signal<> signal;
        QStringList calls;
        Signal<>::ListenerId second = 0;
        signal.add([&] {
            calls << QStringLiteral("first");
            signal.remove(second);
        });
        second = signal.add([&] { calls << QStringLiteral("second"); });
        signal.dispatch();
        QCOMPARE(calls, QStringList {"first"});
    }

    void removeAllDuringDispatchStopsTheRest()
    {
        Signal<> signal;
        int later = 0;
        signal.add([&] { signal.removeAll(); });
        signal.add([&] { ++later; });
        signal.dispatch();
        QCOMPARE(later, 0);
    }

    void listenerAddedDuringDispatchWaitsForTheNext()
    {
        Signal<> signal;
        int added = 0;
        signal.addOnce([&] { signal.add([&] { ++added; }); });
        signal.dispatch();
        QCOMPARE(added, 0);
        signal.dispatch();
        QCOMPARE(added, 1);
    }

    void getSignalIdentity_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("loaded") << "loaded";
        QTest::newRow("change") << "change";
        QTest::newRow("empty name") << "";
    }

    void getSignalIdentity()
    {
        QFETCH(QString, name);
        SignalSet set;
        auto *first = set.getSignal<bool>(name);
        QVERIFY(first);
        QCOMPARE(set.getSignal<bool>(name), first);
        int calls = 0;
        first->add([&](bool) { ++calls; });

        set.removeAll();
        QVERIFY(!set.hasSignal(name));
        QCOMPARE(first->numListeners(), 0); // the old signal outlives removeAll, emptied
        auto *fresh = set.getSignal<bool>(name);
        QVERIFY(fresh);
        QVERIFY(fresh != first);
        QCOMPARE(fresh->numListeners(), 0);
        fresh->dispatch(true);
        QCOMPARE(calls, 0);
        QCOMPARE(set.getSignal<bool>(name), fresh);
    }

    void getSignalWithOtherValueTypesIsRefused()
    {
        SignalSet set;
        QVERIFY(set.getSignal<bool>(QStringLiteral("loaded")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("other value types"));
        QCOMPARE(set.getSignal<int>(QStringLiteral("loaded")), nullptr);
    }

    // Generic code took the accessor's name with other value types first: the accessor still
    // answers, and what is added through it hears what is dispatched through it.
    void typedAccessorsSurviveANameTakenWithOtherTypes()
    {
        const auto survives = [](auto &set, auto accessor, const char *name, auto... values) {
            set.template getSignal<QString, int>(QString::fromLatin1(name));
            for (int warning = 0; warning < 2; ++warning)
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression("other value types"));
            int calls = 0;
            (set.*accessor)().add([&calls](auto...) { ++calls; });
            (set.*accessor)().dispatch(values...);
            return calls == 1;
        };
        LoginStateSignalSet login;
        QVERIFY(survives(login, &LoginStateSignalSet::loginComplete, "loginComplete", true));
        StateSignalSet state;
        QVERIFY(survives(state, &StateSignalSet::changeView, "changeView"));
        SCORMSignalSet scorm;
        QVERIFY(survives(scorm, &SCORMSignalSet::loaded, "loaded", false));
        VariablesSignalSet variables;
        QVERIFY(survives(variables, &VariablesSignalSet::change, "change"));
    }

    void derivedSetsExposeTheirSignals()
    {
        LoginStateSignalSet login;
        QCOMPARE(&login.loginComplete(), login.getSignal<bool>(QStringLiteral("loginComplete")));
        QCOMPARE(&login.changeStatus(), login.getSignal<>(QStringLiteral("changeStatus")));
        QCOMPARE(&login.connectionStatus(),
                 login.getSignal<bool>(QStringLiteral("connectionStatus")));
        QCOMPARE(&login.confirmLogout(), login.getSignal<bool>(QStringLiteral("confirmLogout")));
        bool reached = false;
        login.connectionStatus().add([&](bool value) { reached = value; });
        login.connectionStatus().dispatch(true);
        QVERIFY(reached);

        StateSignalSet state;
        QCOMPARE(&state.changeView(), state.getSignal<>(QStringLiteral("changeView")));
        SCORMSignalSet scorm;
        QCOMPARE(&scorm.loaded(), scorm.getSignal<bool>(QStringLiteral("loaded")));
        VariablesSignalSet variables;
        QCOMPARE(&variables.change(), variables.getSignal<>(QStringLiteral("change")));
    }
};

QTEST_GUILESS_MAIN(TestSignals)
#include "tst_signals.moc"
