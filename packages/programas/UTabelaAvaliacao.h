#pragma once
// What the evaluation tables of a risk map (the PPRA's annex I and the
// LTCAT's annex) print the same way: the statements of the environments'
// and positions' additional data, the catalogue lists of a risk, the control
// measures, the head count and the measuring equipment; the framed cells,
// the lists (a title band with its column captions and an item band with one
// stretching memo per column) and the photo bands; and how the current row's
// lists, photos, measures and equipment are filled.
//
// Every statement reads one map, bound as :ID_MapRisco.

#include "UPPRAAnexoIRegras.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

namespace vemo {
class Band;
class ClientDataSet;
class Report;
class ReportLabel;
class ReportMemo;
} // namespace vemo

namespace vemo::packs {

class TDM1;

// --- Statements ------------------------------------------------------------------------------
// An environment's construction, texts and photos; sCondicao is added to the
// WHERE (over Cli_MRLotacoes ML).
QString fSQLLotacoesAD(const QString& sCondicao = {});
// A position's activity, CBO, working time, head count, GFIP and photos;
// sCondicao is added to the WHERE (over Cli_MRCargos MC).
QString fSQLCargosAD(const QString& sCondicao = {});
// A catalogue list of the map's risks: the map's rows of the list table with
// the catalogue's description (DESCRICAO), in its order; sCondicao is added
// to the WHERE (over the list table X).
QString fSQLListaRisco(const char* sTabela, const char* sCatalogo, const char* sChave, const char* sDescricao,
                       const char* sExtras = "", const QString& sCondicao = {});
// The control measures of one level (:MR_Nivel 2 environment, 3 position,
// 4 risk); with bSoAtivas only those whose ST is 0; sCondicao is added to
// the WHERE (over Cli_MRMedControle MC).
QString fSQLMedControle(bool bSoAtivas, const QString& sCondicao = {});
// The head count of a position from the employees' active allocations
// (bound :ID_Lotacao and :ID_Cargo too).
extern const QString kSQLQtdeFunc;
// The measuring equipment of the map's risk rows (any programme flag): per
// equipment the latest calibration and validity among those on or after the
// programme's start or on or before its end (the map's columns sInicio and
// sFim); the equipment's own dates when the map has no start; sCondicao is
// added to the WHERE of the risk rows (Cli_MRRiscos R).
QString fSQLEquipUtilizados(const char* sInicio, const char* sFim, const QString& sCondicao = {});

// --- Layout ----------------------------------------------------------------------------------
// A framed cell: a value, or with bTitulo a caption (bold, shaded).
ReportLabel* fCelulaTabela(Band* b, const QString& sNome, double x, double y, double w, double h,
                           const QString& sTexto = {}, bool bTitulo = false);
ReportLabel* fLegendaTabela(Band* b, double x, double y, double w, double h, const QString& sTexto);
// The height of a row of framed cells: dMinima for one line of text, a line
// more for each further line the longest caption wraps to in its cell.
double fAlturaLinhaCelulas(const QList<ReportLabel*>& Celulas, double dMinima);
// A row of a block of values: its captions, and under them its values.
struct LinhaCelulas {
    QList<ReportLabel*> legendas;
    QList<ReportLabel*> valores;
};
// Lays the rows out one under the other from the band's top, each caption
// row dAltura high and its values as high as their longest text needs (at
// least dAltura), and makes the band as high as the block. Called once the
// values hold the texts they print, so that no line of them is cut.
void pAjustaLinhasCelulas(Band* b, const QList<LinhaCelulas>& Linhas, double dAltura);
// A stretching memo, justified with bJustifica.
ReportMemo* fMemoTabela(Band* b, const QString& sNome, double x, double y, double w, double h, bool bJustifica = false);

// A list: its title band, its item band and the memos the rows go to (one
// per column), named sItem + "_Memo1", "_Memo2"...
struct ListaTabela {
    Band* titulo = nullptr;
    Band* itens = nullptr;
    QList<ReportMemo*> memos;
};
using ColunasLista = QList<std::pair<QString, double>>;
// The list in the title band given (its height set to 36): the title, the
// column captions, then the item band as its child.
ListaTabela fListaTabela(Band* Titulo, const QString& sItem, const QString& sTitulo, const ColunasLista& Colunas);
// The same with a new title band sNome, child of Anterior.
ListaTabela fNovaListaTabela(Band* Anterior, const QString& sNome, const QString& sItem, const QString& sTitulo,
                             const ColunasLista& Colunas);
// "Nº" and "Descrição" across dLargura; two such pairs side by side.
ColunasLista fColunasNumeroDescricao(double dLargura);
ColunasLista fColunasDuplas(double dLargura);
// Two photos side by side with their legends (QRImg<prefix>n,
// QRLbLegenda<prefix>n); with a title the band opens with it.
Band* fFotosTabela(Band* Anterior, const char* sNome, const char* sPrefixo, int iPrimeira, double dAltura,
                   double dLargura, const QString& sTitulo = {});

// An environment's construction: height, roof, structure, window, floor,
// ventilation and lighting in two columns (ChildBandDescricaoAmbiente).
Band* fConstrucaoTabela(Band* Anterior, double dLargura);

// --- Filling ---------------------------------------------------------------------------------
// The construction of the environment's additional row (empty without one).
void pConstrucaoTabela(Band* Construcao, ClientDataSet* LotacaoAD, bool bTemAD);
// The photos of an environment or position: the first band shows photos 1
// and 2 when either is stored, the second photos 3 and 4; each stored photo
// is fetched with its legend, the others are left out.
void pFotosTabela(ClientDataSet* Cds, bool bTemLinha, Band* Fotos, Band* Fotos2, double dAltura1, double dAltura2,
                  const char* sPrefixo, qint64 iID_Cliente, qint64 iID_MapRisco, qint64 iID_Lotacao, qint64 iID_Cargo);
// A numbered list in one column (number, description) from the rows given.
void pListaNumerada(ClientDataSet* Cds, const char* sCampo, const QList<int>& Linhas, const ListaTabela& Lista);
// The descriptions numbered and read across two columns.
void pListaDuasColunas(ClientDataSet* Cds, const QList<int>& Linhas, const ListaTabela& Lista);
// Protective equipment: description, (with bComCA the CA number) and its
// efficacy.
void pListaProtecao(ClientDataSet* Cds, const QList<int>& Linhas, const ListaTabela& Lista, bool bComCA);
// An environment's or position's control measures, one line each ("01" +
// seven spaces + description) in the first memo.
void pListaMedidas(ClientDataSet* Cds, const QList<int>& Linhas, const ListaTabela& Lista);

// The head count of a position: as surveyed (QTDE_FUNCLEV of the position's
// additional row, when there is one) when the map's Tipo_QtdeFunc is 0,
// else counted from the active allocations through Tmp.
QString fQtdeFuncTabela(TDM1* DM, ClientDataSet* Tmp, const QVariant& TipoQtde, ClientDataSet* CargoAD, bool bTemAD,
                        const QVariant& ID_MapRisco, const QVariant& ID_Lotacao, const QVariant& ID_Cargo);

// A risk's lists: sources, propagation and contact (numbered across two
// columns), possible damages, EPI (with its CA) and EPC (with their
// efficacy) and the risk's control measures: their datasets (CdsFonGeradoras,
// CdsMeiPropagacao, CdsViaPenetracao, CdsPosDanSaude, CdsEPI, CdsEPC,
// CdsRisco_MedControle), the index of their rows by the risk's key and their
// bands.
class ListasRisco {
public:
    // The datasets, children of the form.
    void CriaDados(QObject* Dono);
    // The bands: the sources' list in the title band given, each other list
    // a child of the one before; the measures' title sTituloMedidas.
    void CriaBandas(Band* TituloFontes, double dLargura, const QString& sTituloMedidas);
    // Reads the map's lists (the risk's measures: level 4, ST 0) and indexes
    // them by ID_MapRisco;ID_Lotacao;ID_Cargo;ID_Agente;ID_Levantamento;
    // sCondicaoListas is added to the catalogue lists' WHERE (over X),
    // sCondicaoMedidas to the measures' (over MC).
    void Carrega(TDM1* DM, const QVariantMap& Mapa, const QString& sCondicaoListas = {},
                 const QString& sCondicaoMedidas = {});
    // Fills the lists of the risk whose key values are given; no rows, no
    // bands.
    void Preenche(const QVariantList& Chave);

private:
    ClientDataSet *m_fontes = nullptr, *m_meios = nullptr, *m_vias = nullptr, *m_danos = nullptr, *m_epi = nullptr,
                  *m_epc = nullptr, *m_medidas = nullptr;
    IndiceLinhas m_ixFontes, m_ixMeios, m_ixVias, m_ixDanos, m_ixEPI, m_ixEPC, m_ixMedidas;
    ListaTabela m_lFontes, m_lMeios, m_lVias, m_lDanos, m_lEPI, m_lEPC, m_lMedidas;
};

// The measuring equipment's detail band and its specifications.
struct BandasEquipamento {
    Band* Detalhe = nullptr;
    Band* Especificacoes = nullptr;
    Band* EspecificacoesItem = nullptr;
};
BandasEquipamento fBandasEquipamento(Report* Relatorio, double dLargura);
void pEquipamentoTabela(ClientDataSet* Cds, const BandasEquipamento& Bandas);

} // namespace vemo::packs
