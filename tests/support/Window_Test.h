#pragma once

// Helpers of the window tests: the controls of a window by their object
// names (they are private to the window), and a modal dialog driven while
// it is up.

#include <QAbstractButton>
#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>

// The child of parent (at any depth) named name that is a T; the first one
// when several are. Throws, so that the test fails naming it, when there is
// none. T need not declare Q_OBJECT.
template <class T = QWidget>
T* Child(const QObject* parent, const QString& name)
{
    if (parent)
        for (QObject* o : parent->findChildren<QObject*>(name))
            if (auto* t = dynamic_cast<T*>(o))
                return t;
    throw std::runtime_error("no " + std::string(typeid(T).name()) + " named " + name.toStdString());
}

template <class T = QWidget>
T* Child(const QObject& parent, const QString& name)
{
    return Child<T>(&parent, name);
}

// Runs open, which shows a modal dialog and waits for it to close (a button
// whose click does that, or any call that runs exec()), and, once a new modal
// dialog is up, runs act on it once: act closes it (a click on one of its
// buttons, accept(), reject()) unless the dialog ends by itself. A modal
// dialog of another type than D fails the test and is closed. Returns
// whether act ran: false when open returned without showing a dialog.
template <class D = QWidget, class TOpen, class TAct>
bool On_Modal(TOpen&& open, TAct&& act)
{
    QWidget* const before = QApplication::activeModalWidget();
    bool acted = false;
    // Polled rather than fired once: some dialogs come up only after a
    // while (the busy dialog of a started program).
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (acted || !modal || modal == before)
            return;
        acted = true;
        poll.stop();
        if (auto* d = dynamic_cast<D*>(modal)) {
            act(*d);
        } else {
            ADD_FAILURE() << "the modal dialog " << modal->objectName().toStdString() << " is no " << typeid(D).name();
            modal->close();
        }
    });
    poll.start();
    if constexpr (std::is_convertible_v<TOpen, QAbstractButton*>)
        static_cast<QAbstractButton*>(open)->click();
    else
        open();
    poll.stop();
    return acted;
}
