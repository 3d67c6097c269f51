#pragma once
// TFrmCadCli_MRNovo: how a new risk map of the client form's current site
// starts. An empty map is left to the client form (it appends the row the
// map form fills); the other kinds pick a map in force by site and period
// and have the server create the new map from it (fCopiarMR), whose id the
// dialog keeps in its Tag. The dialog changes nothing on the server before
// "Confirmar" has passed its checks and questions.

#include "clients/UCliListas.h"

#include "platform/ui/FormBase.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;

namespace vemo {

class ClientDataSet;
class DBLookupComboBox;

class TFrmCadCli_MRNovo : public FormBase, public clients::FormNovoMapa {
    Q_OBJECT
public:
    explicit TFrmCadCli_MRNovo(QWidget* parent = nullptr);

    void pAbreSobre(clients::TListasCliente* Listas) override;
    int ItemIndex() const override;

    QGroupBox* GboxTipoCadastro;      // "Iniciando Novo Levantamento"
    QButtonGroup* GrpTipoCadastro;    // its items, by index
    QLabel* LbLocal;
    QLabel* LbLocal_Obrig;
    DBLookupComboBox* DBLkpCmbLocalLev;
    QLabel* LbPPRA;                   // Tag: the site whose periods were listed (-1: none)
    QLabel* LbPPRA_Obrig;
    DBLookupComboBox* DBLkpCmbPPRA;
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;
    ClientDataSet* CdsLocais;
    ClientDataSet* CdsPPRA;

    void pEscolheTipo(int iTipo);
    // The site's drop-down closed on a site: a site other than the one whose
    // periods are listed empties the period list.
    void pFechaLocal();
    // The period's drop-down opens: the periods of the chosen site are loaded
    // when the list holds at most its placeholder.
    void pAbrePeriodos();
    void pConfirma();

protected:
    void FormShow() override;

private:
    void pPeriodosVazios();
    clients::TListasCliente* m_listas = nullptr;
};

} // namespace vemo
