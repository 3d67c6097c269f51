/*
 * Builds the assessment tables that reports share: the SQL behind them, their bands and cells, and
 * the code that fills them. Layout functions give controls names, and the filling functions find
 * them again by those names, so both sides have to agree. Lists work by position instead: a
 * ListaTabela holds its two bands and one memo per column, and each row becomes a line in those
 * memos. ListasRisco joins the parts for the lists of a risk: CriaDados and CriaBandas first, then
 * Carrega once for a whole map, then Preenche for each risk key.
 */
#include "UTabelaAvaliacao.h"

#include "packages/support/UDM_Packs.h"
#include "packages/support/UFichaClinica.h"
#include "packages/support/UFuncoes_Packs.h"

#include "platform/data/ClientDataSet.h"
#include "platform/report/Band.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportMemo.h"
#include "platform/report/TextMeasure.h"

#include <algorithm>

namespace vemo::packs {

// --- Statements ------------------------------------------------------------------------------

QString fSQLLotacoesAD(const QString& sCondicao)
{
    // The catalogue joins are left joins, so a row with no roof, floor or window chosen still
    // comes back with null descriptions, whereas one without its Cli_MRLotacoes row is dropped.
    // The condition is appended as it stands after the WHERE, so it has to begin with a space and
    // continue the statement, for instance " AND LA.ID_Lotacao = :ID_Lotacao".
    return QStringLiteral(
               "SELECT LA.ID_MapRisco, LA.ID_Lotacao, LA.Area, LA.PeDireito, CB.Descricao AS DSC_COBERTURA,"
               " ES.Descricao AS DSC_ESTRUTURA, JA.Descricao AS DSC_JANELA, PI.Descricao AS DSC_PISO,"
               " VE.Descricao AS DSC_VENTILACAO, IL.Descricao AS DSC_ILUMINACAO, LA.Compl_Ambiente, LA.Conc_LTCAT,"
               " ML.Insalubre, ML.InsalubrePct, ML.Periculoso, ML.PericulosoPct, LA.Foto_01, LA.Foto_02, LA.Foto_03,"
               " LA.Foto_04, LA.Foto_Legenda01, LA.Foto_Legenda02, LA.Foto_Legenda03, LA.Foto_Legenda04"
               " FROM Cli_MRLotacoesAd LA"
               " INNER JOIN Cli_MRLotacoes ML ON ML.ID_MapRisco = LA.ID_MapRisco AND ML.ID_Lotacao = LA.ID_Lotacao"
               " LEFT JOIN Coberturas CB ON CB.ID_Cobertura = LA.ID_Cobertura"
               " LEFT JOIN Estruturas ES ON ES.ID_Estrutura = LA.ID_Estrutura"
               " LEFT JOIN Janelas JA ON JA.ID_Janela = LA.ID_Janela"
               " LEFT JOIN Pisos PI ON PI.ID_Piso = LA.ID_Piso"
               " LEFT JOIN Ventilacoes VE ON VE.ID_Ventilacao = LA.ID_Ventilacao"
               " LEFT JOIN Iluminacoes IL ON IL.ID_Iluminacao = LA.ID_Iluminacao"
               " WHERE LA.ID_MapRisco = :ID_MapRisco")
           + sCondicao;
}

QString fSQLCargosAD(const QString& sCondicao)
{
    // A row of Cli_MRCargos without its Cli_MRCargosAd counterpart is left out by the inner join.
    // The family description is found through the first four characters of the occupation code, so
    // "123456" looks up family "1234"; a missing occupation or family only leaves Ativ_CBO null.
    // The condition is appended at the very end.
    return QStringLiteral(
               "SELECT MC.ID_MapRisco, MC.ID_Lotacao, MC.ID_Cargo, MC.Tipo_AtivLev, CA.Ativ_Lev,"
               " CF.Descr_Familia AS Ativ_CBO, CBO.Cod_CBO, MC.Qtde_FuncLev, MC.Tipo_Jornada, MC.Jornada_Diaria,"
               " MC.Tipo_Reveza, MC.RegRevezaX, MC.RegRevezaY, MC.Insalubre, MC.InsalubrePct, MC.Periculoso,"
               " MC.PericulosoPct, MC.GFIP, CA.Conc_LTCAT, CA.Foto_01, CA.Foto_02, CA.Foto_03, CA.Foto_04,"
               " CA.Foto_Legenda01, CA.Foto_Legenda02, CA.Foto_Legenda03, CA.Foto_Legenda04"
               " FROM Cli_MRCargos MC"
               " INNER JOIN Cli_MRCargosAd CA ON CA.ID_MapRisco = MC.ID_MapRisco AND CA.ID_Lotacao = MC.ID_Lotacao"
               " AND CA.ID_Cargo = MC.ID_Cargo"
               " LEFT JOIN CBO_Ocupacoes CBO ON CBO.ID_CBO = MC.ID_CBO"
               " LEFT JOIN CBO_Familia CF ON CF.Cod_Familia = substring(CBO.Cod_CBO from 1 for 4)"
               " WHERE MC.ID_MapRisco = :ID_MapRisco")
           + sCondicao;
}

// One statement for the six risk lists that have the same shape. The catalogue's column, whatever
// its name, comes out as DESCRICAO, which the filling functions read. Table and column names are
// pasted in as text while the map's id stays a bound parameter. Extra columns have to bring their
// leading comma: ", X.Eficaz" follows directly after DESCRICAO. The condition uses the aliases X
// and C and sits before the ORDER BY, so it can only extend the WHERE.
QString fSQLListaRisco(const char* sTabela, const char* sCatalogo, const char* sChave, const char* sDescricao,
                       const char* sExtras, const QString& sCondicao)
{
    return QStringLiteral("SELECT X.ID_MapRisco, X.ID_Lotacao, X.ID_Cargo, X.ID_Agente, X.ID_Levantamento,"
                          " C.%4 AS DESCRICAO%5 FROM %1 X INNER JOIN %2 C ON C.%3 = X.%3"
                          " WHERE X.ID_MapRisco = :ID_MapRisco%6 ORDER BY C.%4")
        .arg(QLatin1String(sTabela), QLatin1String(sCatalogo), QLatin1String(sChave), QLatin1String(sDescricao),
             QLatin1String(sExtras), sCondicao);
}

QString fSQLMedControle(bool bSoAtivas, const QString& sCondicao)
{
    // Here the table's alias is MC, not X as in fSQLListaRisco, so a condition written for one
    // statement does not fit the other. Callers also have to bind :MR_Nivel besides the map's id.
    return QStringLiteral("SELECT MC.ID_MapRisco, MC.ID_Lotacao, MC.ID_Cargo, MC.ID_Agente, MC.ID_Levantamento,"
                          " M.Descricao AS DSC_MEDCONTROLE"
                          " FROM Cli_MRMedControle MC"
                          " INNER JOIN Med_Controle M ON M.ID_MedControle = MC.ID_MedControle"
                          " WHERE MC.ID_MapRisco = :ID_MapRisco AND MC.MR_Nivel = :MR_Nivel")
           + (bSoAtivas ? QStringLiteral(" AND MC.ST = 0") : QString()) + sCondicao
           + QStringLiteral(" ORDER BY DSC_MEDCONTROLE");
}

// COUNT(*) without grouping returns one row even when nothing matches, so the caller can read Qtde
// straight away and gets 0. It counts joined rows, so an admission with two matching assignments
// counts twice.
const QString kSQLQtdeFunc = QStringLiteral(
    "SELECT COUNT(*) AS Qtde FROM Func_Admissoes FA"
    " INNER JOIN Func_Lotacoes FL ON FL.ID_Admissao = FA.ID_Admissao"
    " WHERE FL.ID_MapRisco = :ID_MapRisco AND FL.ID_Lotacao = :ID_Lotacao AND FL.ID_Cargo = :ID_Cargo"
    " AND FL.Status = 0");

// The calibrations are the equipment's own date with its validity and the
// dated history (valid for twelve months less a day).
QString fSQLEquipUtilizados(const char* sInicio, const char* sFim, const QString& sCondicao)
{
    // Usados is grouped to one row per equipment of the map. In the history a calibration of
    // 10/03/2024 is valid until 09/03/2025. sInicio and sFim are column names of Cli_MapRiscos,
    // pasted in as text; when the start column is null, the equipment's own dates are shown. The
    // condition lands inside Usados ahead of its GROUP BY, so it has to use the aliases there,
    // such as R, and cannot carry an ORDER BY.
    return QStringLiteral(
               "WITH Afericoes AS ("
               " SELECT ID_Equipamento, Dta_Afericao, Dta_Validade FROM Equipamentos WHERE Dta_Afericao IS NOT NULL"
               " UNION"
               " SELECT ID_Equipamento, Dta_Afericao, (Dta_Afericao + make_interval(months => 12))::date - 1"
               " FROM Equip_Afericoes),"
               " Usados AS ("
               " SELECT R.ID_MapRisco, R.ID_Equipamento, MR.%1 AS Dta_Inicio, MAX(A.Dta_Afericao) AS Dta_Afericao,"
               " MAX(A.Dta_Validade) AS Dta_Validade"
               " FROM Cli_MRRiscos R"
               " INNER JOIN Cli_MapRiscos MR ON MR.ID_MapRisco = R.ID_MapRisco"
               " LEFT JOIN Afericoes A ON A.ID_Equipamento = R.ID_Equipamento"
               " AND (A.Dta_Afericao >= MR.%1 OR A.Dta_Afericao <= MR.%2)"
               " WHERE R.ID_MapRisco = :ID_MapRisco AND R.ID_Equipamento IS NOT NULL%3"
               " GROUP BY R.ID_MapRisco, R.ID_Equipamento, MR.%1)"
               " SELECT U.ID_Equipamento, E.Descricao AS DSC_EQUIPAMENTO, E.Fabricante, E.Modelo, E.Obs,"
               " CASE WHEN U.Dta_Inicio IS NOT NULL THEN U.Dta_Afericao ELSE E.Dta_Afericao END AS DTA_AFERICAO,"
               " CASE WHEN U.Dta_Inicio IS NOT NULL THEN U.Dta_Validade ELSE E.Dta_Validade END AS DTA_VALIDADE"
               " FROM Usados U INNER JOIN Equipamentos E ON E.ID_Equipamento = U.ID_Equipamento"
               " ORDER BY DSC_EQUIPAMENTO")
        .arg(QLatin1String(sInicio), QLatin1String(sFim), sCondicao);
}

// --- Layout ----------------------------------------------------------------------------------

namespace {

const QColor kCorTitulo(0xE6, 0xE6, 0xE6);

QFont fonteValor()
{
    return ReportFont(QStringLiteral("Arial"), 8);
}

// Finds a control of the band by the name it got at layout time. A name that is not there gives
// null, and the callers use the result without a check, so renaming a control means changing its
// lookup as well.
template <typename T>
T* controle(Band* b, const QByteArray& nome)
{
    return b->findChild<T*>(QLatin1String(nome));
}

} // namespace

// The framed cell behind both kinds of table cell: a caption is bold on grey, a value is plain.
// Word wrap is on, which is why rows with long values need pAjustaLinhasCelulas to raise their
// height.
ReportLabel* fCelulaTabela(Band* b, const QString& sNome, double x, double y, double w, double h, const QString& sTexto,
                           bool bTitulo)
{
    auto* l = b->Add<ReportLabel>(sNome, x, y, w, h);
    l->SetFont(bTitulo ? ReportFont(QStringLiteral("Arial"), 8, fsBold) : fonteValor());
    l->SetCaption(sTexto);
    l->SetWordWrap(true);
    l->Frame().SetAll(true);
    if (bTitulo)
        l->SetColor(kCorTitulo);
    return l;
}

// Captions get an empty name because their text is fixed and no filling function has to find them.
ReportLabel* fLegendaTabela(Band* b, double x, double y, double w, double h, const QString& sTexto)
{
    return fCelulaTabela(b, QString(), x, y, w, h, sTexto, true);
}

// Gives the height that fits the fullest cell of a row. The first text line is covered by dMinima
// and each further one adds a line height of the cell's font: with a minimum of 16 and a line
// height of 12, a cell broken into three lines needs 16 + 2 * 12 = 40. An empty list gives
// dMinima.
double fAlturaLinhaCelulas(const QList<ReportLabel*>& Celulas, double dMinima)
{
    double altura = dMinima;
    for (const ReportLabel* c : Celulas) {
        const qsizetype linhas = BreakText(c->Caption(), c->Font(), c->Width(), true).size();
        if (linhas > 1)
            altura = std::max(altura, dMinima + (linhas - 1) * TextMetrics::LineHeight(c->Font()));
    }
    return altura;
}

// Stacks the rows again, each as a caption strip of dAltura with its values below. With dAltura
// 16, a first row of single lines takes 32; if the next needs 40 for its values, its captions go
// to 32, its values to 48, and the band ends at 88. Call it after the captions are set, since the
// heights are measured from them. The captions' own height is not touched, so they should have
// been created with dAltura.
void pAjustaLinhasCelulas(Band* b, const QList<LinhaCelulas>& Linhas, double dAltura)
{
    double topo = 0;
    for (const LinhaCelulas& l : Linhas) {
        const double altura = fAlturaLinhaCelulas(l.valores, dAltura);
        for (ReportLabel* c : l.legendas)
            c->SetTop(topo);
        for (ReportLabel* c : l.valores) {
            c->SetTop(topo + dAltura);
            c->SetHeight(altura);
        }
        topo += dAltura + altura;
    }
    b->SetHeight(topo);
}

// Unlike the cells, a memo has no frame and stretches with its text, as it may hold a whole column
// of list rows.
ReportMemo* fMemoTabela(Band* b, const QString& sNome, double x, double y, double w, double h, bool bJustifica)
{
    auto* m = b->Add<ReportMemo>(sNome, x, y, w, h);
    m->SetFont(fonteValor());
    m->SetWordWrap(true);
    m->SetAutoStretch(true);
    if (bJustifica)
        m->SetAlignment(Qt::AlignJustify);
    return m;
}

// The title band holds two strips of 18, the list's title across the full width and the column
// captions below it, hence 36. The rows go into a child band with one memo per column, inset by 2
// on each side. The memos are appended in column order, and the filling functions address them by
// that index, so reordering the columns changes where values land.
ListaTabela fListaTabela(Band* Titulo, const QString& sItem, const QString& sTitulo, const ColunasLista& Colunas)
{
    ListaTabela l;
    l.titulo = Titulo;
    Titulo->SetHeight(36);
    double largura = 0;
    for (const auto& c : Colunas)
        largura += c.second;
    fLegendaTabela(Titulo, 0, 0, largura, 18, sTitulo);
    double x = 0;
    for (const auto& [cap, w] : Colunas) {
        fLegendaTabela(Titulo, x, 18, w, 18, cap);
        x += w;
    }
    l.itens = Titulo->AddChild(sItem, 16);
    x = 0;
    int i = 0;
    for (const auto& c : Colunas) {
        l.memos << fMemoTabela(l.itens, sItem + QStringLiteral("_Memo") + QString::number(++i), x + 2, 1, c.second - 4, 14);
        x += c.second;
    }
    return l;
}

// Hangs the new list under an existing band. Passing the previous list's item band as Anterior
// chains the lists one after the other.
ListaTabela fNovaListaTabela(Band* Anterior, const QString& sNome, const QString& sItem, const QString& sTitulo,
                             const ColunasLista& Colunas)
{
    return fListaTabela(Anterior->AddChild(sNome, 36), sItem, sTitulo, Colunas);
}

ColunasLista fColunasNumeroDescricao(double dLargura)
{
    return {{QStringLiteral("Nº"), 40}, {QStringLiteral("Descrição"), dLargura - 40}};
}

ColunasLista fColunasDuplas(double dLargura)
{
    // For a width of 718 each half is 359, split into 30 for the number and 329 for the
    // description, so the four columns add up to the full width again.
    const double meia = dLargura / 2;
    return {{QStringLiteral("Nº"), 30},
            {QStringLiteral("Descrição"), meia - 30},
            {QStringLiteral("Nº"), 30},
            {QStringLiteral("Descrição"), meia - 30}};
}

// Lays out two photos side by side, numbered iPrimeira and iPrimeira + 1; the numbers become part
// of the control names that pFotosTabela looks up. With dAltura 200 and no title, an image runs
// from 4 to 174 and its legend from 178 to 194. A title moves the images' top down to 25 and
// shortens them, leaving the legends in place.
Band* fFotosTabela(Band* Anterior, const char* sNome, const char* sPrefixo, int iPrimeira, double dAltura,
                   double dLargura, const QString& sTitulo)
{
    Band* b = Anterior->AddChild(QLatin1String(sNome), dAltura);
    const double topo = sTitulo.isEmpty() ? 4 : 25;
    if (!sTitulo.isEmpty())
        fLegendaTabela(b, 0, 0, dLargura, 21, sTitulo);
    for (int i = 0; i < 2; ++i) {
        const double x = i * (dLargura / 2) + 4;
        const QString n = QString::number(iPrimeira + i);
        auto* img = b->Add<ReportImage>(QStringLiteral("QRImg") + QLatin1String(sPrefixo) + n, x, topo,
                                        dLargura / 2 - 8, dAltura - topo - 26);
        img->SetStretch(true);
        img->SetKeepAspect(true);
        img->SetCenter(true);
        auto* l = b->Add<ReportLabel>(QStringLiteral("QRLbLegenda") + QLatin1String(sPrefixo) + n, x, dAltura - 22,
                                      dLargura / 2 - 8, 16);
        l->SetFont(fonteValor());
        l->SetAlignment(Qt::AlignHCenter);
    }
    return b;
}

namespace {

// The construction's captions, labels and columns.
const char* const kConstrucao[][3] = {
    {"Pé Direito (m)", "QRLbPeDireito", "PEDIREITO"},   {"Cobertura", "QRLbCobertura", "DSC_COBERTURA"},
    {"Estrutura", "QRLbEstrutura", "DSC_ESTRUTURA"},     {"Janela", "QRLbJanela", "DSC_JANELA"},
    {"Piso", "QRLbPiso", "DSC_PISO"},                   {"Ventilação", "QRLbVentilacao", "DSC_VENTILACAO"},
    {"Iluminação", "QRLbIluminacao", "DSC_ILUMINACAO"},
};

} // namespace

Band* fConstrucaoTabela(Band* Anterior, double dLargura)
{
    Band* b = Anterior->AddChild(QStringLiteral("ChildBandDescricaoAmbiente"), 84);
    const double meia = dLargura / 2;
    // Seven fields in two columns: the integer division gives the row, so i = 6 lands on the left
    // at 3 * 21 = 63, and four rows fill the 84 of the band. The limit has to follow kConstrucao:
    // pConstrucaoTabela walks the whole array and expects a label for each entry.
    for (int i = 0; i < 7; ++i) {
        const double x = (i % 2) * meia;
        const double y = (i / 2) * 21;
        fLegendaTabela(b, x, y, 100, 21, QString::fromUtf8(kConstrucao[i][0]));
        fCelulaTabela(b, QLatin1String(kConstrucao[i][1]), x + 100, y, meia - 100, 21);
    }
    return b;
}

// --- Filling ---------------------------------------------------------------------------------

void pConstrucaoTabela(Band* Construcao, ClientDataSet* LotacaoAD, bool bTemAD)
{
    // Every label is written even when there is no row, so that the values of the previously
    // printed place do not remain.
    for (const auto& c : kConstrucao)
        controle<ReportLabel>(Construcao, c[1])
            ->SetCaption(bTemAD ? LotacaoAD->FieldByName(QLatin1String(c[2]))->AsString() : QString());
}

void pFotosTabela(ClientDataSet* Cds, bool bTemLinha, Band* Fotos, Band* Fotos2, double dAltura1, double dAltura2,
                  const char* sPrefixo, qint64 iID_Cliente, qint64 iID_MapRisco, qint64 iID_Lotacao, qint64 iID_Cargo)
{
    // Both bands start at height 0 and get their height back only when one of their photos is
    // stored. Photos 1 and 2 belong to Fotos, 3 and 4 to Fotos2, so with photo 3 alone the first
    // band stays at 0.
    Fotos->SetHeight(0);
    Fotos2->SetHeight(0);
    for (int n = 1; n <= 4; ++n) {
        Band* b = n <= 2 ? Fotos : Fotos2;
        auto* img = controle<ReportImage>(b, QByteArray("QRImg") + sPrefixo + QByteArray::number(n));
        auto* leg = controle<ReportLabel>(b, QByteArray("QRLbLegenda") + sPrefixo + QByteArray::number(n));
        // The clearing comes before the checks below, because the same controls serve one row
        // after another and would otherwise keep the last picture and legend.
        img->Clear();
        img->SetEnabled(false);
        leg->SetCaption(QString());
        if (!bTemLinha)
            continue;
        // The field suffix has two digits, so photo 3 is read from Foto_03 and Foto_Legenda03,
        // whereas the control names use the plain 3.
        const QByteArray sufixo = QByteArray::number(n).rightJustified(2, '0');
        if (!fFotoGuardada(Cds->FieldByName(QStringLiteral("Foto_") + QLatin1String(sufixo))->Value()))
            continue;
        b->SetHeight(n <= 2 ? dAltura1 : dAltura2);
        img->SetEnabled(true);
        fExcDownLoadJpgServer(fPastaFotos(iID_Cliente, iID_MapRisco), fArquivoFoto(iID_Lotacao, iID_Cargo, n), img);
        leg->SetCaption(Cds->FieldByName(QStringLiteral("Foto_Legenda") + QLatin1String(sufixo))->AsString());
    }
}

namespace {

// Empties the list's memos; its bands print only with rows.
void pLimpaLista(const ListaTabela& Lista, bool bComLinhas)
{
    for (ReportMemo* m : Lista.memos)
        m->Lines().clear();
    // Heading and rows are switched together, so an empty list does not leave its title behind; a
    // later key with rows switches both on again.
    Lista.titulo->SetEnabled(bComLinhas);
    Lista.itens->SetEnabled(bComLinhas);
}

} // namespace

void pListaNumerada(ClientDataSet* Cds, const char* sCampo, const QList<int>& Linhas, const ListaTabela& Lista)
{
    // Linhas holds record numbers of the data set, and its order gives the numbering. SetRecNo
    // moves the data set's cursor, which is not put back afterwards.
    pLimpaLista(Lista, !Linhas.isEmpty());
    int n = 0;
    for (int l : Linhas) {
        Cds->SetRecNo(l);
        Lista.memos[0]->Lines() << fNumeroItem(++n);
        Lista.memos[1]->Lines() << Cds->FieldByName(QLatin1String(sCampo))->AsString();
    }
}

void pListaDuasColunas(ClientDataSet* Cds, const QList<int>& Linhas, const ListaTabela& Lista)
{
    // The descriptions are collected first because the split into left and right columns needs the
    // complete list. The list has to have been built with four columns, as from fColunasDuplas.
    QStringList descricoes;
    for (int l : Linhas) {
        Cds->SetRecNo(l);
        descricoes << Cds->FieldByName(QStringLiteral("DESCRICAO"))->AsString();
    }
    pLimpaLista(Lista, !descricoes.isEmpty());
    const ListaDuasColunas colunas = fListaDuasColunas(descricoes);
    Lista.memos[0]->SetLines(colunas.numerosEsquerda);
    Lista.memos[1]->SetLines(colunas.descricoesEsquerda);
    Lista.memos[2]->SetLines(colunas.numerosDireita);
    Lista.memos[3]->SetLines(colunas.descricoesDireita);
}

void pListaProtecao(ClientDataSet* Cds, const QList<int>& Linhas, const ListaTabela& Lista, bool bComCA)
{
    pLimpaLista(Lista, !Linhas.isEmpty());
    for (int l : Linhas) {
        Cds->SetRecNo(l);
        // The column index moves on only when the CA is shown: with it, the effectiveness goes to
        // memo 2, without it to memo 1. bComCA therefore has to match both the list's columns and
        // the query, since Nro_CA must be among the selected fields.
        int col = 0;
        Lista.memos[col++]->Lines() << Cds->FieldByName(QStringLiteral("DESCRICAO"))->AsString();
        if (bComCA)
            Lista.memos[col++]->Lines() << Cds->FieldByName(QStringLiteral("Nro_CA"))->AsString();
        Lista.memos[col]->Lines() << fEficaz(Cds->FieldByName(QStringLiteral("EFICAZ"))->Value());
    }
}

void pListaMedidas(ClientDataSet* Cds, const QList<int>& Linhas, const ListaTabela& Lista)
{
    pLimpaLista(Lista, !Linhas.isEmpty());
    int n = 0;
    for (int l : Linhas) {
        Cds->SetRecNo(l);
        // Number and text are joined into one line here, so only the first memo is used, unlike
        // pListaNumerada with its separate number column.
        Lista.memos[0]->Lines() << fLinhaMedida(++n, Cds->FieldByName(QStringLiteral("DSC_MEDCONTROLE"))->AsString());
    }
}

QString fQtdeFuncTabela(TDM1* DM, ClientDataSet* Tmp, const QVariant& TipoQtde, ClientDataSet* CargoAD, bool bTemAD,
                        const QVariant& ID_MapRisco, const QVariant& ID_Lotacao, const QVariant& ID_Cargo)
{
    // A null converts to 0 as well, so the extra test keeps an unset type apart from a real 0. A
    // real 0 takes the quantity recorded in the survey, or an empty text without a row; null and
    // other values fall through to the count below.
    if (TipoQtde.toInt() == 0 && !TipoQtde.isNull())
        return bTemAD ? CargoAD->FieldByName(QStringLiteral("QTDE_FUNCLEV"))->AsString() : QString();
    DM->pRetornaDataSetServer(Tmp, kSQLQtdeFunc,
                              {{QStringLiteral("ID_MapRisco"), ID_MapRisco},
                               {QStringLiteral("ID_Lotacao"), ID_Lotacao},
                               {QStringLiteral("ID_Cargo"), ID_Cargo}});
    // The text is taken before the close, because Tmp is only borrowed for this query and its
    // field is not read afterwards.
    const QString qtde = Tmp->FieldByName(QStringLiteral("Qtde"))->AsString();
    Tmp->Close();
    return qtde;
}

void ListasRisco::CriaDados(QObject* Dono)
{
    // The pairs hold the addresses of the members, so the loop assigns the data sets themselves.
    // Carrega uses these pointers, so this has to run first.
    for (auto [cds, nome] : {std::pair{&m_fontes, "CdsFonGeradoras"},
                             {&m_meios, "CdsMeiPropagacao"},
                             {&m_vias, "CdsViaPenetracao"},
                             {&m_danos, "CdsPosDanSaude"},
                             {&m_epi, "CdsEPI"},
                             {&m_epc, "CdsEPC"},
                             {&m_medidas, "CdsRisco_MedControle"}})
        *cds = fNovoCdsFicha(Dono, nome);
}

// Each list hangs from the item band of the one before, so the order of these calls sets the order
// of the chain, and inserting a list means relinking its successor. The column sets chosen here
// have to suit the filling function that Preenche uses for the same list. In the EPI list, 200 of
// the width goes to the CA and effectiveness columns and the rest to the name.
void ListasRisco::CriaBandas(Band* TituloFontes, double dLargura, const QString& sTituloMedidas)
{
    const ColunasLista numeroDescricao = fColunasNumeroDescricao(dLargura);
    const ColunasLista duasColunas = fColunasDuplas(dLargura);
    m_lFontes = fListaTabela(TituloFontes, QStringLiteral("ChildBandRisco_FonGaradoraItem"),
                             QStringLiteral("Fontes Geradoras"), duasColunas);
    m_lMeios = fNovaListaTabela(m_lFontes.itens, QStringLiteral("ChildBandRisco_MeiPropagacao"),
                                QStringLiteral("ChildBandRisco_MeiPropagacaoItem"), QStringLiteral("Meios de Propagação"),
                                duasColunas);
    m_lVias = fNovaListaTabela(m_lMeios.itens, QStringLiteral("ChildBandRisco_ViaPenetracao"),
                               QStringLiteral("ChildBandRisco_ViaPenetracaoItem"), QStringLiteral("Meios de Contato"),
                               duasColunas);
    m_lDanos = fNovaListaTabela(m_lVias.itens, QStringLiteral("ChildBandRisco_PosDanSaude"),
                                QStringLiteral("ChildBandRisco_PosDanSaudeItem"), QStringLiteral("Possíveis Danos a Saúde"),
                                numeroDescricao);
    m_lEPI = fNovaListaTabela(m_lDanos.itens, QStringLiteral("ChildBandRisco_EPI"), QStringLiteral("ChildBandRisco_EPIItem"),
                              QStringLiteral("Equipamento de Proteção Individual Existente"),
                              {{QStringLiteral("EPI"), dLargura - 200}, {QStringLiteral("CA"), 100},
                               {QStringLiteral("Eficaz (S/N)"), 100}});
    m_lEPC = fNovaListaTabela(m_lEPI.itens, QStringLiteral("ChildBandRisco_EPC"), QStringLiteral("ChildBandRisco_EPCItem"),
                              QStringLiteral("Equipamento de Proteção Coletiva Existente"),
                              {{QStringLiteral("EPC"), dLargura - 100}, {QStringLiteral("Eficaz (S/N)"), 100}});
    m_lMedidas = fNovaListaTabela(m_lEPC.itens, QStringLiteral("ChildBandRisco_MedControle"),
                                  QStringLiteral("ChildBandRisco_MedControleItem"), sTituloMedidas, numeroDescricao);
}

// Loads the lists for the whole map at once and indexes them, so that Preenche can serve each risk
// without another query. The two conditions are separate because the statements use different
// aliases.
void ListasRisco::Carrega(TDM1* DM, const QVariantMap& Mapa, const QString& sCondicaoListas,
                          const QString& sCondicaoMedidas)
{
    // Only the control measures' statement has the :MR_Nivel parameter, so it goes into a copy and
    // the other queries receive the map's parameters unchanged.
    QVariantMap medidas = Mapa;
    medidas.insert(QStringLiteral("MR_Nivel"), 4);
    const auto lista = [&](ClientDataSet* Cds, const char* sTabela, const char* sCatalogo, const char* sChave,
                           const char* sDescricao, const char* sExtras = "") {
        DM->pRetornaDataSetServer(Cds, fSQLListaRisco(sTabela, sCatalogo, sChave, sDescricao, sExtras, sCondicaoListas),
                                  Mapa);
    };
    lista(m_fontes, "Cli_MRFonGeradoras", "Fon_Geradoras", "ID_FonGeradora", "Descricao");
    lista(m_meios, "Cli_MRMeiPropagacao", "Mei_Propagacao", "ID_MeiPropagacao", "Descricao");
    lista(m_vias, "Cli_MRViaPenetracao", "Via_Penetracao", "ID_ViaPenetracao", "Descricao");
    lista(m_danos, "Cli_MRPosDanSaude", "Pos_DanSaude", "ID_PosDanSaude", "Descricao");
    // These two select more than the description, as pListaProtecao also reads Eficaz and, for the
    // EPI, Nro_CA. The leading comma joins the extras to the column list.
    lista(m_epi, "Cli_MREPI", "EPI", "ID_EPI", "Descricao_Abrev", ", C.Nro_CA, X.Eficaz");
    lista(m_epc, "Cli_MREPC", "EPC", "ID_EPC", "Descricao_Abrev", ", X.Eficaz");
    DM->pRetornaDataSetServer(m_medidas, fSQLMedControle(true, sCondicaoMedidas), medidas);
    // The column order is a contract with the callers of Preenche: the key's values have to come
    // in this same order.
    const QString risco = QStringLiteral("ID_MapRisco;ID_Lotacao;ID_Cargo;ID_Agente;ID_Levantamento");
    // The indexes hold record numbers of the rows just loaded, so they are built after the queries
    // and again with every load.
    for (auto [ix, cds] : {std::pair{&m_ixFontes, m_fontes},
                           {&m_ixMeios, m_meios},
                           {&m_ixVias, m_vias},
                           {&m_ixDanos, m_danos},
                           {&m_ixEPI, m_epi},
                           {&m_ixEPC, m_epc},
                           {&m_ixMedidas, m_medidas}})
        *ix = IndiceLinhas(cds, risco);
}

// Refills the same bands for one risk, whose key lists map, place, position, agent and assessment
// ids in that order. A list with no rows for the key is emptied and its bands are switched off. It
// needs CriaBandas and Carrega to have run before.
void ListasRisco::Preenche(const QVariantList& Chave)
{
    pListaDuasColunas(m_fontes, m_ixFontes.Linhas(Chave), m_lFontes);
    pListaDuasColunas(m_meios, m_ixMeios.Linhas(Chave), m_lMeios);
    pListaDuasColunas(m_vias, m_ixVias.Linhas(Chave), m_lVias);
    pListaNumerada(m_danos, "DESCRICAO", m_ixDanos.Linhas(Chave), m_lDanos);
    pListaProtecao(m_epi, m_ixEPI.Linhas(Chave), m_lEPI, true);
    pListaProtecao(m_epc, m_ixEPC.Linhas(Chave), m_lEPC, false);
    pListaNumerada(m_medidas, "DSC_MEDCONTROLE", m_ixMedidas.Linhas(Chave), m_lMedidas);
}

// Lays out the equipment table: a title, a caption strip at 29 and the value cells at 50, which
// end at 71 within the band's 72. The four right-hand columns take 500, and the description gets
// what remains, 218 for a width of 718. The specifications are child bands so that they can be
// switched off separately.
BandasEquipamento fBandasEquipamento(Report* Relatorio, double dLargura)
{
    BandasEquipamento e;
    e.Detalhe = Relatorio->AddBand(BandType::Detail, QStringLiteral("DetailBandEquip_Utilizados"), 72);
    Band* d = e.Detalhe;
    fLegendaTabela(d, 0, 8, dLargura, 21, QStringLiteral("Equipamentos Utilizados nas Avaliações"));
    const double sobra = dLargura - 500;
    const double w[] = {sobra, 150, 150, 100, 100};
    const char* caps[] = {"Equipamento", "Fabricante / Marca", "Modelo", "Última Calibragem", "Vencimento"};
    const char* nomes[] = {"QRLbEquip_Descricao", "QRLbEquip_Fabricante", "QRLbEquip_Modelo", "QRLbEquip_Afericao",
                           "QRLbEquip_Validade"};
    double x = 0;
    for (int i = 0; i < 5; ++i) {
        fLegendaTabela(d, x, 29, w[i], 21, QString::fromUtf8(caps[i]));
        fCelulaTabela(d, QLatin1String(nomes[i]), x, 50, w[i], 21);
        x += w[i];
    }
    e.Especificacoes = d->AddChild(QStringLiteral("ChildBandEquipUtilizado_Especificacoes"), 21);
    fLegendaTabela(e.Especificacoes, 0, 0, dLargura, 21, QStringLiteral("Especificações"));
    e.EspecificacoesItem = e.Especificacoes->AddChild(QStringLiteral("ChildBandEquipUtilizado_EspecificacoesItem"), 22);
    fMemoTabela(e.EspecificacoesItem, QStringLiteral("QRRichEquip_Obs"), 4, 3, dLargura - 8, 16, true);
    return e;
}

// Fills the bands from the data set's current row, so it has to be called anew for each equipment;
// the cell names are those given in fBandasEquipamento.
void pEquipamentoTabela(ClientDataSet* Cds, const BandasEquipamento& Bandas)
{
    Band* d = Bandas.Detalhe;
    const auto rotulo = [d](const char* nome) { return controle<ReportLabel>(d, nome); };
    const auto texto = [Cds](const char* nome) { return Cds->FieldByName(QLatin1String(nome))->AsString(); };
    rotulo("QRLbEquip_Descricao")->SetCaption(texto("DSC_EQUIPAMENTO"));
    rotulo("QRLbEquip_Fabricante")->SetCaption(texto("FABRICANTE"));
    rotulo("QRLbEquip_Modelo")->SetCaption(texto("MODELO"));
    const auto data = [Cds](const char* nome) {
        const Field* f = Cds->FieldByName(QLatin1String(nome));
        // A missing calibration or validity date prints as an empty cell.
        return f->IsNull() ? QString() : f->Value().toDate().toString(QStringLiteral("dd/MM/yyyy"));
    };
    rotulo("QRLbEquip_Afericao")->SetCaption(data("DTA_AFERICAO"));
    rotulo("QRLbEquip_Validade")->SetCaption(data("DTA_VALIDADE"));
    // Trimming first means that a note made of blanks counts as empty, and then both the heading
    // and the text band are switched off.
    const QString obs = texto("OBS").trimmed();
    Bandas.Especificacoes->SetEnabled(!obs.isEmpty());
    Bandas.EspecificacoesItem->SetEnabled(!obs.isEmpty());
    controle<ReportMemo>(Bandas.EspecificacoesItem, "QRRichEquip_Obs")->SetText(obs);
}

} // namespace vemo::packs
