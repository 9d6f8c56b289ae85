#pragma once

#include <QString>
#include <QWidget>
#include <QtGlobal>

// The window's control of the given object name and type. The window keeps its controls to
// itself; tests reach them by the names they carry, as a style sheet or a screen reader does. A
// name the window lacks ends the run, since no test could go on without its control.
template <class Control> Control* Find(const QWidget& window, const char* name) {
    auto* control = window.findChild<Control*>(QString::fromLatin1(name));
    if (!control)
        qFatal("The window has no control named %s of the type asked for", name);
    return control;
}
