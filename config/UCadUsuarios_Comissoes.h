#pragma once
// The page "Comissões e Metas" of the users' register: how a seller's
// commission is computed (the rule and the general percentages of Usu_Ad,
// saved with the user by Confirmar), and the seller's tables, each written
// at once by its own buttons: commission per service or product, per billing
// band, goals per period and sales regions.

#include "core/UPesquisaServidor.h"

#include <QObject>
#include <QString>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBDataPicker;
class DBEdit;
class DBGrid;
class DBRadioGroup;
class TFrmCadastro;

class PaginaComissoes : public QObject {
public:
    // The page is added to Pgc; DsUsu_Ad is the user's Usu_Ad row; fID gives
    // the user's id (0 while the user is not saved).
    PaginaComissoes(TFrmCadastro* Form, QTabWidget* Pgc, DataSource* DsUsu_Ad, std::function<int()> fID);

    QWidget* Ts;
    DBRadioGroup* RgCom_Vendedor;
    QLabel* LbPct_Comissao;
    DBEdit* DBEdPct_Comissao;
    DBEdit* DBEdPct_MaxDesconto;
    DBEdit* DBEdPct_AbatComissao;
    DBRadioGroup* RgFPgto_ComVdr;
    QTabWidget* PgcVendedor;
    QWidget* TsProdutos;
    QWidget* TsFaixas;
    QWidget* TsMetas;
    QWidget* TsRegioes;

    // One of the seller's tables with its two buttons.
    struct Tabela {
        ClientDataSet* Cds = nullptr;
        DataSource* Ds = nullptr;
        DBGrid* Grid = nullptr;
        QPushButton* BtnIncluir = nullptr;
        QPushButton* BtnExcluir = nullptr;
        bool insercaoConta = false; // a row being inserted enables the second button
    };
    Tabela Produtos, Faixas, Metas, Regioes;
    DBEdit* DBEdProdPct_Comissao;
    DBEdit* DBEdProdPct_MaxDesconto;
    DBEdit* DBEdProdPct_AbatComissao;
    DBEdit* DBEdVlr_Meta;
    DBDataPicker* DtpDta_Inicial;
    DBDataPicker* DtpDta_Final;

    // The rule changed, or the page was shown.
    void pRegraAlterada();
    // The main page changed: a pending edit of the product table is cancelled.
    void pPaginaPrincipalAlterada(QWidget* Pagina);
    // Loads the table of the sub-page shown.
    void pSubPaginaAlterada();

private:
    void pAbre(Tabela& t);
    void pBotoes(Tabela& t);
    void pIncluir(Tabela& t);
    void pExcluir(Tabela& t);
    // A pick in the search dialog whose rows not yet in the table are added.
    struct Escolha {
        qint16 modulo;
        ClientDataSet* lista;
        FiltroPesquisa condicao;
        QString titulo;
        qint16 manutencao;
        const char* chave;
        const char* descricao;
    };
    void pIncluiEscolhidos(Tabela& t, const Escolha& e);
    bool fAtiva() const;

    TFrmCadastro* m_form;
    QTabWidget* m_pgc;
    DataSource* m_dsUsu_Ad;
    std::function<int()> m_fID;
};

} // namespace vemo
