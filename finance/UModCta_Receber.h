#pragma once
// TFrmModCta_Receber: the receivables module (module 66). Three tabs list the
// logged company's receivable instalments ("Contas a Receber"), the settled
// ones ("Contas Recebidas") and the cheques received ("Cheques Recebidos"),
// found by a day of the month calendar or by parameters through the server's
// search (TDMFinanceiro.fPesq_Titulos, a request of values); the first tab
// includes, edits and deletes titles (TFrmCta_Receber, fExTitulo). The working
// date is the server's when the module opens, kept in the Hint of
// LbCalendario; the owner-data command of the title's apply in the Hint of
// BtnInCta_Receber.

#include "UAbaTitulos.h"

#include "platform/ui/FormBase.h"

#include <QDate>

class QButtonGroup;
class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBDataPicker;
class DBGrid;

class TFrmModCta_Receber : public FormBase {
    Q_OBJECT
public:
    explicit TFrmModCta_Receber(QWidget* parent = nullptr);

protected:
    // The payables module (TFrmModCta_Pagar, module 65): the same three tabs
    // over payable titles (module 362), by supplier.
    TFrmModCta_Receber(QWidget* parent, bool bPagar);
    const bool m_bPagar;
    qint16 Modulo() const;

public:

    // The controls of one tab (0 open, 1 received, 2 cheques).
    using Aba = AbaTitulos;

    QLabel* LbCta_Receber;
    QLabel* LbEmpresa;
    QLabel* LbCalendario;
    QTabWidget* PgcCta_Receber;
    Aba Abas[3];
    QPushButton* BtnInCta_Receber;
    QPushButton* BtnEdCta_Receber;
    QPushButton* BtnExCta_Receber;
    ClientDataSet* CdsTitulos;
    ClientDataSet* CdsTit_Parcela;

    QDate DataTrabalho() const;
    int AbaAtual() const;
    void pPreparaAba(int iAba);
    void pPesquisa(int iAba);
    void pHabBotoes();
    void BtnCta_ReceberClick(QPushButton* Sender);
    void pAbreTituloRecebido();
    void pAbreParcelaCheque();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void pCriaAba(int iAba, const QString& sSufixo, const QString& sTitulo);
    void pAbreTitulo(bool bRecebidas);
    void pRemoveTitulo(int iTitulo);
};

} // namespace vemo
