#pragma once
// TFrmModComercial: the commercial desk (module 41). A seller finds a party
// (a prospect, client or partner) or one of its quotes or orders, makes it the
// desk's current party and works on it through the pages his rights show.
//
// The current party is kept in the desk's controls, which the forms the desk
// opens (their parent) find by name: the Tag of LbEmProspeccao (party id),
// the Tag of LbContato_Nro_Docto (1 client, 0 prospect) and its Hint (the
// document as shown), EdNome_Cliente, EdFone_Cliente, the Tag of LbTab_Preco
// (price table), EdDsc_TabPreco, EdNome_Contato, the Hint (activity code) and
// Tag (risk degree) of LbCNAE_GR, EdCNAE_GR, EdQtde_Func; the owner data of
// the quotes' applies in the Hint of LbModComercial; the party's quotes and
// orders in CdsOrcamentos and CdsPedidos.

#include "platform/ui/FormBase.h"

#include <QDate>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBDataPicker;
class DBGrid;
class MaskEdit;
class PaginaFAQ;

class TFrmModComercial : public FormBase {
    Q_OBJECT
public:
    explicit TFrmModComercial(QWidget* parent = nullptr);
    ~TFrmModComercial() override;

    // Header and current party.
    QLabel* LbModComercial;
    QLabel* LbEmpresa;
    QLabel* LbEmProspeccao;
    QLabel* LbContato_Nro_Docto;
    QLineEdit* EdNome_Cliente;
    MaskEdit* EdFone_Cliente;
    QLabel* LbTab_Preco;
    QLineEdit* EdDsc_TabPreco;
    QLineEdit* EdNome_Contato;
    QLabel* LbCNAE_GR;
    QLineEdit* EdCNAE_GR;
    QLineEdit* EdQtde_Func;
    QLineEdit* EdPct_RAT;

    // Search modes and panels.
    QGroupBox* RgPesquisar;
    QButtonGroup* GrpPesquisar;
    QWidget* PnlPesquisa;      // parties
    QComboBox* CmbDisplayLabel; // "Pesquisar por"
    QComboBox* CmbCampos;       // hidden: the fields of CmbDisplayLabel's labels
    QComboBox* CmbTipoPesquisa;
    QLineEdit* EdTextoPesquisa;
    QPushButton* BtnPesquisa;
    QWidget* PnlVencimentos;   // due dates: controls only
    QWidget* PnlOrcamentos;    // quotes and orders
    DBDataPicker* DtpInicio;
    DBDataPicker* DtpFinal;
    QLabel* LbNumero;
    QLineEdit* EdNumero;
    QPushButton* BtnPesquisaOrc;

    // Pages.
    QTabWidget* PgcComercial;
    QWidget* TbsProspeccao;
    QWidget* TbsFollowUp;
    QWidget* TbsOrcamentos;
    QWidget* TbsPedidos;
    QWidget* TbsOS;
    QWidget* TbsSugestoes;
    QWidget* TbsCNAE;
    QWidget* TbsFAQ;
    PaginaFAQ* FAQ; // the questions of TbsFAQ
    QWidget* TbsConsultaPreco;
    DBGrid* DBGridPesquisa;
    QLabel* LbQtdeRegistros;
    QPushButton* BtnIncluir;
    QPushButton* BtnEditar;
    QPushButton* BtnExcluir;
    DBGrid* DBGridFollowUp;
    QPushButton* BtnIncluirFu;
    QPushButton* BtnEditarFu;
    QPushButton* BtnExcluirFu;
    QCheckBox* ChkMeusCompromissos; // "Só Meus Compromissos"
    DBGrid* DBGridOrcamentos;
    QPushButton* BtnIncluirOrc;
    QPushButton* BtnEditarOrc;
    QPushButton* BtnExcluirOrc;
    DBGrid* DBGridPedidos;
    // "Sugestões e Obrigatoriedades" and "Informações do CNAE".
    DBGrid* DBGridSugestoes;
    QLineEdit* EdDsc_CNAE;
    QLineEdit* EdPct_RATCNAE;
    QLineEdit* EdGrupoCIPA;
    QTableWidget* TbCIPA; // the ranges with their "Efetivos" and "Suplentes"
    DBGrid* DBGridOS;
    QPushButton* BtnIncluirOS;
    QPushButton* BtnEditarOS;
    QPushButton* BtnExcluirOS;

    ClientDataSet* CdsPed_Pesquisa;
    ClientDataSet* CdsOrcamentos;
    ClientDataSet* CdsPedidos;
    ClientDataSet* CdsOS; // the party's service orders (module 309)
    ClientDataSet* CdsFollowup;
    ClientDataSet* CdsFiltro; // the quote search's dates (Dta_Inicio, Dta_Final)
    ClientDataSet* CdsPesq_ProdutosCNAE; // the suggestions; its Tag the party they were read for

    int Modo() const;
    void SetModo(int iModo);
    int IdParte() const;

    void BtnPesquisaClick();
    // pPesquisaOrcPed: the quote and order search.
    void pPesquisaOrcPed();
    // A double click on the search grid: the row becomes the current party
    // (and, in the quote modes, its quote or order opens).
    void DBGridPesquisaDblClick();
    void BtnIncluirClick(QPushButton* Sender);
    void BtnIncluirOrcClick(bool bIncluir);
    void pDetalhaCliente();
    void pAbreOrcamentos();
    void pAbrePedidos();
    // The products the party's main activity suggests or requires, read
    // once per party.
    void pSugestoesCNAE();
    // The CIPA sizing table of the group of the party's main activity.
    void pDimensionaCIPA();
    // The party's service orders, opened unless open for this party.
    void pAbreOS();
    // The service-order page's "Incluir" (bIncluir) and "Editar".
    void BtnIncluirOSClick(bool bIncluir);
    // The follow-up page's "Incluir" (bIncluir), "Editar" and "Excluir"
    // (bExcluir) of the party's appointments.
    void BtnIncluirFuClick(bool bIncluir, bool bExcluir = false);

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void pAplicaModo();
    void pLimpaParte();
    // The party's detail cleared: the base price table, no contact, activity
    // or employees.
    void pLimpaDetalhe();
    void pPagina(int iPagina);
    void pHabBotoes();
    void pAbreFollowUp();
    void pAbrePartes(ClientDataSet* Cds, int iStatus);
    void pAbreFormPedido(ClientDataSet* Cds);
    QDate DataFiltro(const char* sCampo) const;
};

} // namespace vemo
