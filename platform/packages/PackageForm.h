#pragma once
// The base of the forms that packages register: report forms (containers of
// a report component, its datasets and handlers, never shown themselves) and
// tool forms (shown modally).
//
// A launcher creates the form by class name and then sets its Tag (the
// variant) and its Hint (the parameter string), so the form's constructor
// cannot see them. RunFormShow runs the show handler without showing the
// form, for forms whose show handler does the whole work (export and mail).

#include "platform/ui/FormBase.h"

namespace vemo {

class PackageForm : public FormBase {
    Q_OBJECT
public:
    explicit PackageForm(QWidget* parent = nullptr);

    // Runs FormShow as a first show would, without showing the form.
    // Exceptions reach the caller.
    void RunFormShow();
};

} // namespace vemo
