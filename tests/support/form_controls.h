// SPDX-License-Identifier: GPL-3.0-or-later
// A window's control found by the name it was drawn with, as the tests reach the forms' private controls.
#pragma once

#include <QLatin1String>
#include <QObject>
#include <QtGlobal>

#include <memory>

namespace mirelda::test {

// The one child of form named so; a test that asks for a control the form
// does not have stops at once with the name, rather than reading a null pointer.
template <class T>
T* child(const QObject& form, const char* name)
{
    T* found = form.findChild<T*>(QLatin1String(name));
    if (found == nullptr)
        qFatal("%s has no %s named %s", qPrintable(form.objectName()), T::staticMetaObject.className(), name);
    return found;
}

template <class T>
T* child(const QObject* form, const char* name)
{
    return child<T>(*form, name);
}

template <class T, class Form>
T* child(const std::unique_ptr<Form>& form, const char* name)
{
    return child<T>(*form, name);
}

} // namespace mirelda::test
