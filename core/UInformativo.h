#pragma once
// The information window: a read-only list that a form fills and shows when
// an action cannot go on or needs the user's attention, under a heading
// chosen by the form's Tag:
//   1 employees whose postings and attendances use a risk map being reopened
//   2 products without a service code, for a company that invoices by code
//   3 addenda still in progress, which keep the documentation kind fixed
//   4 what an update of the system left to tell a supervisor at his login
//
// Opener: create the form, clear Memo_Informativo and add the lines, set the
// Tag (SetTag(form, n)), show it through ShowModal and release it.

#include "platform/ui/FormBase.h"

class QFrame;
class QLabel;
class QPlainTextEdit;

namespace vemo {

class ClientDataSet;

class TFrmInformativo : public FormBase {
    Q_OBJECT
public:
    explicit TFrmInformativo(QWidget* parent = nullptr);

    // The heading shown for a Tag (empty for any other value).
    static QString Titulo(int tag);

    QFrame* Panel_Topo;
    QLabel* LbModulo;
    QPlainTextEdit* Memo_Informativo;
    ClientDataSet* CdsInfo;

protected:
    void FormShow() override;
};

} // namespace vemo
