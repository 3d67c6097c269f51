/*
 * Runs the show handler by a direct call, with no window.
 */
#include "PackageForm.h"

namespace vemo {

PackageForm::PackageForm(QWidget* parent) : FormBase(parent) { }

void PackageForm::RunFormShow()
{
    FormShow();
}

} // namespace vemo

#include "moc_PackageForm.cpp"
