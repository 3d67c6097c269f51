#pragma once
// TFrmCID10_CNAE: the report "Doenças relacionadas com o trabalho - NTEP"
// of the activity the CNAE form shows: the CID-10 chapters linked to the
// activity's class, each with its intervals, printed by the report engine
// under the logged company's logo.

#include "platform/ui/FormBase.h"

class QLineEdit;
class QPushButton;

namespace vemo {

class ClientDataSet;
class Report;

class TFrmCID10_CNAE : public FormBase {
    Q_OBJECT
public:
    explicit TFrmCID10_CNAE(QWidget* parent = nullptr);
    ~TFrmCID10_CNAE() override;

    QLineEdit* EdCNAE;
    QPushButton* BtnImprimir; // "Imprimir demonstrativo"
    QPushButton* BtnOk;
    ClientDataSet* CdsNTEP;
    Report* RelNTEP;

    void BtnImprimirClick();

protected:
    void FormShow() override;

private:
    void pMontaRelatorio();

    QString m_grauRisco;
    QString m_rat;
    bool m_logoLido = false;
};

} // namespace vemo
