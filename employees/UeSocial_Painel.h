#pragma once
// TFrmeSocial_Painel: the eSocial event rows of every employer with the
// state of the batch that carries each (protocol, receipt, generation and
// reception, environment, application, the batch's answer), searched by the
// filters of the top panel through TDMFuncionarios.fPesq_eSocialPainel (the
// server builds the statement and, for a client company's user, keeps to his
// companies). A click on an XML icon fetches that batch document and opens
// it; a double click opens the event in the event editor, and what the
// editor stores (a resend) shows in the row at once. Opened modally by the
// main window; it writes nothing back.

#include "UeSocial_PainelRegras.h"

#include "platform/ui/FormBase.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBGrid;

class TFrmeSocial_Painel : public FormBase {
    Q_OBJECT
public:
    explicit TFrmeSocial_Painel(QWidget* parent = nullptr);

    ClientDataSet* CdsEveSocial;
    DataSource* DsEveSocial;
    QComboBox* CmbEvento;
    QComboBox* CmbProcesso;
    QComboBox* CmbRespostaLote;   // item data: ID_TabResposta
    QComboBox* CmbRespostaEvento; // item data: ID_TabResposta
    QLabel* LbEmpregador;
    QLineEdit* EdID_Cliente;
    QLineEdit* EdNome_Cliente;
    QLabel* LbPesqCliente;
    QComboBox* CmbClientes;       // the end-client installation's employers
    QComboBox* CmbTipoData;
    QDateEdit* DtpInicial;
    QDateEdit* DtpFinal;
    QComboBox* CmbAmbiente;
    QComboBox* CmbAplicacao;
    QComboBox* CmbStatus;
    QPushButton* BtnPesquisar;    // "Pesquisar" / "Nova Pesquisa"
    DBGrid* DBGridEveSocial;

    bool FiltrosAbertos() const { return m_aberto; }
    // The filters as they stand, for the server.
    employees::FiltroPainel Filtro() const;

    void BtnPesquisarClick();
    void CmbStatusChange();
    void CmbProcessoChange();
    void EdID_ClienteExit();
    void LbPesqClienteClick();
    // A click on a cell of the list (its XML icons).
    void DBGridEveSocialCellClick(int iColuna);
    void DBGridEveSocialDblClick();

protected:
    void FormShow() override;

private:
    void pHabilita();
    void pCarregaRespostas(QComboBox* Combo, int iTipo);
    void pColunas();

    bool m_aberto = true;
    int m_processoLembrado = 0;
    QString m_codigoLembrado;
};

} // namespace vemo
