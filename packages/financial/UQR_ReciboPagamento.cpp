/*
 * Prints the receipt for one instalment of a title, grouped by order and invoice. A single query
 * brings the payer, the items and the invoice amounts on each row and already chooses between
 * invoice items and order items, so the handlers mostly format what the current row holds. Loading
 * comes before the bands print; after that the handlers fill their bands and size the group parts,
 * with height 0 for a part that does not apply. The amount stated as received is the instalment,
 * whatever the items or the invoice add up to.
 */
#include "UQR_ReciboPagamento.h"

#include "UReciboPagamentoRegras.h"

#include "packages/support/UExtenso_Packs.h"
#include "UPacotesFinanceiros.h"

#include "packages/support/UFichaClinica.h"
#include "packages/support/UFuncoes_Packs.h"

#include "core/UDM1.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/data/Format.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/report/Band.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportRichText.h"
#include "platform/report/ReportShape.h"
#include "platform/report/ReportSysData.h"
#include "platform/report/RichTextCodec.h"
#include "platform/ui/TagHint.h"

#include <QTextEdit>

namespace vemo::packs {

namespace {

// One row per item the instalment paid: the items of the invoice when the
// billing issued one, else the order's; a title no billing made gives one row
// with the instalment alone. Bound as :ID_Titulo and :Parcela. The receipt
// states the instalment's value: what this payment covers, not the order's
// total nor the invoice's net value.
const char* const kSQLReciboPagamento =
    "SELECT T.ID_Empresa, T.ID_Pessoa AS ID_Cliente, PFT.ID_Fatura, COALESCE(C.Tipo_Pessoa, 1) AS Tipo_Pessoa,"
    " C.Nome AS Nome_Cliente, C.Fantasia, C.Nro_Docto AS CNPJ, C.Tipo_End, C.Endereco, C.End_Nro, C.Complemento,"
    " C.Bairro, C.Cep, C.UF, M.Nome AS Municipio, COALESCE(P.ID_Local, T.ID_Local, 0) AS ID_Local,"
    " CLS.Descricao AS Nome_Local, CLS.localAmb, CLSA.Nro_Docto AS SCNPJ, CLSA.Tipo_End AS STipo_End, CLSA.Endereco AS SEndereco,"
    " CLSA.End_Nro AS SEnd_Nro, CLSA.Complemento AS SComplemento, CLSA.Bairro AS SBairro, CLSA.Cep AS SCep,"
    " CLSA.UF AS SUF, MS.Nome AS SMunicipio, COALESCE(PFT.ID_Pedido, 0) AS ID_Pedido,"
    " 'Parcela: ' || TP.Parcela || COALESCE('/' || P.Parcelas, '') AS Parcela, T.Nro_Docto,"
    " COALESCE(P.Vlr_Total, TP.Vlr_Parcela) AS Vlr_TotalPedido, TP.Vlr_Parcela,"
    " CASE WHEN NF.ID_NF IS NULL THEN PEI.ID_Produto ELSE NFI.ID_Produto END AS ID_Produto,"
    " CASE WHEN NF.ID_NF IS NULL THEN PRD.Descricao ELSE NPRD.Descricao END AS DscProduto,"
    " CASE WHEN NF.ID_NF IS NULL THEN PEI.ID_Item ELSE NFI.ID_Item END AS ID_Item,"
    " CASE WHEN NF.ID_NF IS NULL THEN PEI.Qtde ELSE NFI.Qtde END AS QtdeItem,"
    " CASE WHEN NF.ID_NF IS NULL THEN PEI.Vlr_Unitario ELSE NFI.Vlr_Unitario END AS Vlr_UnitarioItem,"
    " CASE WHEN NF.ID_NF IS NULL THEN PEI.Vlr_SubTotal ELSE NFI.Vlr_SubTotal END AS Vlr_SubTotalItem,"
    " COALESCE(TP.Dta_Baixa, TP.Dta_Cad) AS Dta_Cad, COALESCE(NF.ID_NF, 0) AS ID_NF, NF.Cod_NF, TC.Cod_Servico,"
    " NF.Vlr_ISS, NF.Vlr_IR, NF.Vlr_INSS, NF.Vlr_PIS, NF.Vlr_Cofins, NF.Vlr_CSLL, NF.Vlr_Liquido,"
    " NF.Vlr_Total AS Vlr_TotalNFe, NF.Deducao_ISS, NF.Deducao_IR, NF.Deducao_INSS, NF.Deducao_PCC"
    " FROM Titulos T INNER JOIN Tit_Parcelas TP ON T.ID_Titulo = TP.ID_Titulo AND TP.Parcela = :Parcela"
    " LEFT JOIN Ped_Fatura PFT ON PFT.ID_Empresa = T.ID_Empresa AND PFT.ID_Fatura = T.Nro_Docto"
    "  AND PFT.ID_LoteFatura = TP.ID_LoteFatura"
    " LEFT JOIN Pedidos P ON P.ID_Empresa = PFT.ID_Empresa AND P.ID_Pedido = PFT.ID_Pedido"
    " LEFT JOIN Ped_Itens PEI ON COALESCE(PFT.ID_NF, 0) = 0 AND PEI.ID_Empresa = P.ID_Empresa"
    "  AND PEI.ID_Pedido = P.ID_Pedido"
    " LEFT JOIN Produtos PRD ON PRD.ID_Produto = PEI.ID_Produto"
    " INNER JOIN Pessoas C ON C.ID_Pessoa = T.ID_Pessoa"
    " LEFT JOIN Municipios M ON M.Cod_Municipio = C.Cod_Municipio"
    " LEFT JOIN Cli_Lotacoes CLS ON CLS.ID_Lotacao = T.ID_Local"
    " LEFT JOIN Cli_LotaSub CLSA ON CLSA.ID_Lotacao = T.ID_Local"
    " LEFT JOIN Municipios MS ON MS.Cod_Municipio = CLSA.Cod_Municipio"
    " LEFT JOIN NF ON NF.ID_NF = PFT.ID_NF"
    " LEFT JOIN NF_Itens NFI ON NFI.ID_NF = NF.ID_NF AND (NFI.ID_Pedido IS NULL OR NFI.ID_Pedido = PFT.ID_Pedido)"
    " LEFT JOIN Produtos NPRD ON NPRD.ID_Produto = NFI.ID_Produto"
    " LEFT JOIN Tab_CodServico TC ON TC.ID_Empresa = T.ID_Empresa AND TC.ID_TabCodServico = NF.ID_TabCodServico"
    " WHERE T.ID_Titulo = :ID_Titulo"
    " ORDER BY PFT.ID_Pedido, NF.ID_NF, 2, ID_Item";

// Width that the rules and right-hand columns run to, for example 600 + 118 = 718 for the item
// totals. Item header, item lines and invoice footer repeat the same positions, so a column has to
// be moved in all of them.
constexpr double kLargura = 718;

// What the client block and the statement both need about the payer, worked out in one place so
// that the two agree.
struct Pagador {
    int tipo;          // the payer's kind of document
    QString documento; // masked by that kind
    bool sublocacao;   // paid for a client site
};

// The kind is read first because it picks the mask: the query delivers the document under the name
// CNPJ whatever the kind, and turns a missing Tipo_Pessoa into 1. Needs a current row, which both
// callers check for beforehand.
Pagador fPagador(ClientDataSet* c)
{
    const int tipo = fValorFicha(c, QStringLiteral("Tipo_Pessoa")).toInt();
    return {tipo, fMascaraFicha(fValorFicha(c, QStringLiteral("CNPJ")), fMascaraDocumentoRecibo(tipo)),
            fValorFicha(c, QStringLiteral("ID_Local")).toInt() != 0};
}

} // namespace

// Builds the empty layout and attaches the handlers; captions given as {} are filled at print
// time. The heights of the order, invoice and item bands are only starting values, replaced as the
// groups print.
TQRFrm_ReciboPagamento::TQRFrm_ReciboPagamento()
{
    setObjectName(QStringLiteral("QRFrm_ReciboPagamento"));
    const QString sTitulo = QStringLiteral("Vemo® q5 - Recibo do Caixa");
    SetCaption(sTitulo);
    CdsReciboPagamento = fNovoCdsFicha(this, "CdsReciboPagamento");
    CdsEmpresa = fNovoCdsFicha(this, "CdsEmpresa");
    // Never shown: it is handed to pDeclaracaoFinanceira along with the printed rich text, and
    // being a child of the form it goes away with it.
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->hide();

    QuickRep1 = fNovoRelatorioFicha(this, sTitulo, CdsReciboPagamento);
    QuickRep1->PreviewOptions().maximized = true;
    QuickRep1->PreviewOptions().zoom = 100;
    QuickRep1->BeforePrint = [this](Report& r, bool&) { QuickRep1BeforePrint(r); };

    Band* cab = QuickRep1->AddBand(BandType::PageHeader, QStringLiteral("PageHeaderBand1"), 96);
    {
        const LetreiroFinanceiro l = fCabecalhoFinanceiro(cab, 578, 140, 66, 50, 200);
        imgLogo = l.logo;
        QRLbNome_Empresa = l.nome;
        QRLbEndereco_Empresa = l.endereco;
    }
    // Caption and number are switched on or off together after loading, since a title may have no
    // billing number.
    QRLbCapFatura = fRotuloFinanceiro(cab, QStringLiteral("QRLbCapFatura"), 560, 66, 50, QStringLiteral("Fatura:"), fFonteFinanceiro(8, true));
    QRLbFatura = fRotuloFinanceiro(cab, QStringLiteral("QRLbFatura"), 610, 66, 108, {}, fFonteFinanceiro(8), Qt::AlignRight);
    cab->Add<ReportShape>(QString(), 0, 88, kLargura, 1)->SetShape(ShapeType::HorLine);

    Band* titulo = QuickRep1->AddBand(BandType::Title, QStringLiteral("TitleBand1"), 150);
    fRotuloFinanceiro(titulo, QStringLiteral("QRLbTitulo"), 0, 8, kLargura, QStringLiteral("RECIBO"), fFonteFinanceiro(14, true), Qt::AlignHCenter)
        ->SetHeight(24);
    fRotuloFinanceiro(titulo, QString(), 0, 44, 70, QStringLiteral("Empresa:"), fFonteFinanceiro(9, true));
    QRLbNome_Cliente = fRotuloFinanceiro(titulo, QStringLiteral("QRLbNome_Cliente"), 70, 44, 648, {}, fFonteFinanceiro(9));
    QRLbDocumento = fRotuloFinanceiro(titulo, QStringLiteral("QRLbDocumento"), 0, 64, 360, {}, fFonteFinanceiro(9));
    QRLbFantasia = fRotuloFinanceiro(titulo, QStringLiteral("QRLbFantasia"), 360, 64, 358, {}, fFonteFinanceiro(9));
    fRotuloFinanceiro(titulo, QString(), 0, 84, 70, QStringLiteral("Endereço:"), fFonteFinanceiro(9, true));
    QRLbEndereco = fRotuloFinanceiro(titulo, QStringLiteral("QRLbEndereco"), 70, 84, 648, {}, fFonteFinanceiro(9));
    // Leaves room for a wrapped address: 84 + 32 ends at 116, above the instalment line at 122.
    QRLbEndereco->SetWordWrap(true);
    QRLbEndereco->SetHeight(32);
    QRLbParcela = fRotuloFinanceiro(titulo, QStringLiteral("QRLbParcela"), 0, 122, 360, {}, fFonteFinanceiro(9));
    titulo->Add<ReportShape>(QString(), 0, 144, kLargura, 1)->SetShape(ShapeType::HorLine);
    titulo->BeforePrint = [this](Band&, bool&) { pPreencheCliente(); };

    // The order, its invoice and their items; heights follow the row (see
    // pAlturasGrupos), so a title no billing made prints none of them.
    QRGroupPedido = QuickRep1->AddGroup(QStringLiteral("QRGroupPedido"), QStringLiteral("ID_Pedido"), 22);
    QRLbPedido = fRotuloFinanceiro(QRGroupPedido, QStringLiteral("QRLbPedido"), 0, 4, 300, {}, fFonteFinanceiro(9, true));
    QRLbParcelaPedido = fRotuloFinanceiro(QRGroupPedido, QStringLiteral("QRLbParcelaPedido"), 360, 4, 358, {}, fFonteFinanceiro(9));
    QRLbParcelaPedido->SetEnabled(false);
    // Sizes this band and also the invoice header, the item header and the item lines, so it has
    // to run before them; as the header of the outer group it does.
    QRGroupPedido->BeforePrint = [this](Band&, bool&) { pAlturasGrupos(); };
    // The grouping leans on the query's ORDER BY, order first and then invoice. Rows of one group
    // have to be adjacent, or the group would be split and its header and footer repeated.
    QRGroupNF = QuickRep1->AddGroup(QStringLiteral("QRGroupNF"), QStringLiteral("ID_Pedido+ID_NF"), 21);
    QRLbNF = fRotuloFinanceiro(QRGroupNF, QStringLiteral("QRLbNF"), 0, 3, 300, {}, fFonteFinanceiro(9, true));
    QRLbCodServico = fRotuloFinanceiro(QRGroupNF, QStringLiteral("QRLbCodServico"), 300, 3, 418, {}, fFonteFinanceiro(9));
    // Replaces the height pAlturasGrupos gave this band: 21 with an invoice, 0 without. An order
    // that has no invoice thus prints its own line and its items, but no invoice line.
    QRGroupNF->BeforePrint = [this](Band& b, bool&) {
        b.SetHeight(fValorFicha(CdsReciboPagamento, QStringLiteral("ID_NF")).toInt() != 0 ? 21 : 0);
    };
    // A separate child band, so the column titles keep their height when the invoice header above
    // them is folded to 0.
    QRBandItens = QRGroupNF->AddChild(QStringLiteral("QRBandItens"), 22);
    fRotuloFinanceiro(QRBandItens, QString(), 0, 4, 50, QStringLiteral("Qtde."), fFonteFinanceiro(8, true), Qt::AlignRight);
    fRotuloFinanceiro(QRBandItens, QString(), 70, 4, 400, QStringLiteral("Produto"), fFonteFinanceiro(8, true));
    fRotuloFinanceiro(QRBandItens, QString(), 480, 4, 110, QStringLiteral("Unidade"), fFonteFinanceiro(8, true), Qt::AlignRight);
    fRotuloFinanceiro(QRBandItens, QString(), 600, 4, 118, QStringLiteral("Total"), fFonteFinanceiro(8, true), Qt::AlignRight);
    QRBandItens->Add<ReportShape>(QString(), 0, 20, kLargura, 1)->SetShape(ShapeType::HorLine);

    QRBandDetalhe = QuickRep1->AddBand(BandType::Detail, QStringLiteral("DetailBand1"), 21);
    QRLbQtdeItem = fRotuloFinanceiro(QRBandDetalhe, QStringLiteral("QRLbQtdeItem"), 0, 3, 50, {}, fFonteFinanceiro(8), Qt::AlignRight);
    QRLbDscProduto = fRotuloFinanceiro(QRBandDetalhe, QStringLiteral("QRLbDscProduto"), 70, 3, 400, {}, fFonteFinanceiro(8));
    QRLbVlr_Unitario = fRotuloFinanceiro(QRBandDetalhe, QStringLiteral("QRLbVlr_Unitario"), 480, 3, 110, {}, fFonteFinanceiro(8), Qt::AlignRight);
    QRLbVlr_SubTotal = fRotuloFinanceiro(QRBandDetalhe, QStringLiteral("QRLbVlr_SubTotal"), 600, 3, 118, {}, fFonteFinanceiro(8), Qt::AlignRight);
    QRBandDetalhe->BeforePrint = [this](Band&, bool&) { pPreencheItem(); };

    // Closes each invoice group. The taxes hang from it as a child band, and the one handler set
    // below sizes both.
    QRBandRodapeNF = QRGroupNF->AddFooter(QStringLiteral("QRBandRodapeNF"), 25);
    QRBandRodapeNF->Add<ReportShape>(QString(), 480, 1, 238, 1)->SetShape(ShapeType::HorLine);
    QRLbCapTotalNF = fRotuloFinanceiro(QRBandRodapeNF, QStringLiteral("QRLbCapTotalNF"), 460, 5, 130, QStringLiteral("Total:"),
                            fFonteFinanceiro(9, true), Qt::AlignRight);
    QRLbTotalNF = fRotuloFinanceiro(QRBandRodapeNF, QStringLiteral("QRLbTotalNF"), 600, 5, 118, {}, fFonteFinanceiro(9, true), Qt::AlignRight);
    QRBandImpostos = QRBandRodapeNF->AddChild(QStringLiteral("QRBandImpostos"), 113);
    // The order is shared with the table in pPreencheRodapeNF, which is walked with the same
    // index: entry 3 is PIS in both. Reordering only one of them would print a tax beside the
    // wrong caption.
    const char* const impostos[] = {"ISS:", "IR:", "INSS:", "PIS:", "COFINS:", "CSLL:"};
    // Lines are 15 apart: the first sits at 2 and the sixth at 2 + 15 * 5 = 77, which keeps them
    // clear of the net value at 94.
    for (int i = 0; i < 6; ++i) {
        fRotuloFinanceiro(QRBandImpostos, QString(), 460, 2 + 15 * i, 130, QString::fromLatin1(impostos[i]), fFonteFinanceiro(8, true),
               Qt::AlignRight);
        QRLbImpostos[i] = fRotuloFinanceiro(QRBandImpostos, QStringLiteral("QRLbImposto%1").arg(i), 600, 2 + 15 * i, 118, {},
                                 fFonteFinanceiro(8), Qt::AlignRight);
    }
    fRotuloFinanceiro(QRBandImpostos, QString(), 460, 94, 130, QStringLiteral("Valor Liquido:"), fFonteFinanceiro(9, true), Qt::AlignRight);
    QRLbVlr_Liquido = fRotuloFinanceiro(QRBandImpostos, QStringLiteral("QRLbVlr_Liquido"), 600, 94, 118, {}, fFonteFinanceiro(9, true),
                             Qt::AlignRight);
    QRBandRodapeNF->BeforePrint = [this](Band&, bool&) { pPreencheRodapeNF(); };

    Band* resumo = QuickRep1->AddBand(BandType::Summary, QStringLiteral("SummaryBand1"), 300);
    fRotuloFinanceiro(resumo, QString(), 460, 6, 120, QStringLiteral("Total Geral:"), fFonteFinanceiro(10, true), Qt::AlignRight);
    QRLbTotalGeral = fRotuloFinanceiro(resumo, QStringLiteral("QRLbTotalGeral"), 590, 6, 128, {}, fFonteFinanceiro(10, true), Qt::AlignRight);
    fRotuloFinanceiro(resumo, QString(), 20, 40, 200, QStringLiteral("Recebemos:"), fFonteFinanceiro(11, true));
    // Starts at 62 with a height of 120, so it ends at 182, ahead of the date line at 200;
    // auto-stretch is on for a longer statement.
    QRRichText1 = resumo->Add<ReportRichText>(QStringLiteral("QRRichText1"), 20, 62, kLargura - 40, 120);
    QRRichText1->SetAutoStretch(true);
    // The date here is printed as blanks; the row's date goes only into the data for the
    // statement.
    fRotuloFinanceiro(resumo, QStringLiteral("QRLbLocalData"), 20, 200, 600, QStringLiteral(",  ____/____/____"), fFonteFinanceiro(11));
    fRotuloFinanceiro(resumo, QStringLiteral("QRLbClareza"), 20, 230, 600, QStringLiteral("Para maior clareza firmamos o presente."),
           fFonteFinanceiro(11));
    resumo->BeforePrint = [this](Band&, bool&) { pPreencheRecibo(); };

    QRLbContato_Empresa = fRodapeFinanceiro(*this, QuickRep1, kLargura);
}

// Looks only among the form's direct children, so a TDM1 owned elsewhere survives. With none
// found, deleting the null pointer has no effect.
void TQRFrm_ReciboPagamento::FormClose()
{
    delete findChild<TDM1*>(QString(), Qt::FindDirectChildrenOnly);
}

// Loads the rows, then sets the billing number in the page header. That second part lies outside
// the loading step, so it also runs when the step ended early for lack of rows.
void TQRFrm_ReciboPagamento::QuickRep1BeforePrint(Report& r)
{
    pCarregaDados(r, CdsReciboPagamento, [this] {
        // Two numbers, title first and instalment second: a hint of 4510;2; binds :ID_Titulo to
        // 4510 and :Parcela to 2.
        const std::optional<QList<qint64>> p = fParametrosInteiros(Hint(this), 2);
        if (!p)
            throw Exception(QStringLiteral("Parâmetros do relatório inválidos."));
        DM1->pRetornaDataSetServer(CdsReciboPagamento, QString::fromUtf8(kSQLReciboPagamento),
                                   {{QStringLiteral("ID_Titulo"), (*p)[0]}, {QStringLiteral("Parcela"), (*p)[1]}});
        // The company is not a parameter here but a column of the result, so without a row there
        // is no letterhead to ask for. This return leaves only the loading step, not the method.
        if (CdsReciboPagamento->IsEmpty())
            return;
        const qint64 empresa = fValorFicha(CdsReciboPagamento, QStringLiteral("ID_Empresa")).toLongLong();
        pLetreiroFinanceiro(CdsEmpresa, empresa, QRLbNome_Empresa, QRLbEndereco_Empresa,
                            QRLbContato_Empresa, imgLogo);
    });
    // The column is read only while the dataset is open; when closed the number counts as 0 and
    // both labels go off.
    const int fatura = CdsReciboPagamento->Active() ? fValorFicha(CdsReciboPagamento, QStringLiteral("ID_Fatura")).toInt() : 0;
    QRLbCapFatura->SetEnabled(fatura >= 1);
    QRLbFatura->SetEnabled(fatura >= 1);
    // Padded with zeros to seven digits: 123 prints as Nº 0000123, while an eight-digit number is
    // printed whole.
    QRLbFatura->SetCaption(fatura >= 1 ? QStringLiteral("Nº ") + QStringLiteral("%1").arg(fatura, 7, 10, QLatin1Char('0'))
                                       : QString());
}

// Sizes the order, invoice and item bands from the row that opens an order. The query gives
// ID_Pedido as 0 for a title that no billing row matches; the four bands then fold to 0, and the
// client block, the total and the statement remain.
void TQRFrm_ReciboPagamento::pAlturasGrupos()
{
    ClientDataSet* c = CdsReciboPagamento;
    const int pedido = fValorFicha(c, QStringLiteral("ID_Pedido")).toInt();
    const bool comPedido = pedido != 0;
    // Heights are set both ways, not just to 0, because a folded band stays folded until it is
    // raised again and a later order or run may need it.
    QRGroupPedido->SetHeight(comPedido ? 22 : 0);
    QRGroupNF->SetHeight(comPedido ? 22 : 0);
    QRBandItens->SetHeight(comPedido ? 22 : 0);
    QRBandDetalhe->SetHeight(comPedido ? 21 : 0);
    QRLbPedido->SetCaption(QStringLiteral("Pedido: ") + QString::number(pedido));
    QRLbParcelaPedido->SetCaption(fValorFicha(c, QStringLiteral("Parcela")));
    QRLbNF->SetCaption(QStringLiteral("Nota Fiscal: ") + fValorFicha(c, QStringLiteral("Cod_NF")));
    QRLbCodServico->SetCaption(QStringLiteral("Codigo de Serviço: ") + fValorFicha(c, QStringLiteral("Cod_Servico")));
}

// Needs no test for an invoice: the CASE expressions of the query already put the invoice's item
// or the order's item under the same column names.
void TQRFrm_ReciboPagamento::pPreencheItem()
{
    ClientDataSet* c = CdsReciboPagamento;
    QRLbQtdeItem->SetCaption(fValorFicha(c, QStringLiteral("QtdeItem")));
    QRLbDscProduto->SetCaption(fValorFicha(c, QStringLiteral("DscProduto")));
    QRLbVlr_Unitario->SetCaption(fMoedaFinanceiro(c->FieldByName(QStringLiteral("Vlr_UnitarioItem"))->AsCurrency().toDouble()));
    QRLbVlr_SubTotal->SetCaption(fMoedaFinanceiro(c->FieldByName(QStringLiteral("Vlr_SubTotalItem"))->AsCurrency().toDouble()));
}

// Sizes and fills the invoice totals below a group. If order 10 has an invoice its bands get 25
// and 113; if order 11 after it has none, they get 0 and 0 and the method stops there.
void TQRFrm_ReciboPagamento::pPreencheRodapeNF()
{
    ClientDataSet* c = CdsReciboPagamento;
    const auto valor = [c](const char* campo) {
        return c->FieldByName(QString::fromLatin1(campo))->AsCurrency().toDouble();
    };
    const bool comNF = fValorFicha(c, QStringLiteral("ID_NF")).toInt() != 0;
    // Set ahead of the early return, so that a group without an invoice does not inherit the size
    // of the group before it.
    QRBandRodapeNF->SetHeight(comNF ? 25 : 0);
    QRBandImpostos->SetHeight(comNF ? 113 : 0);
    if (!comNF)
        return;
    QRLbCapTotalNF->SetCaption(QStringLiteral("Valor Bruto:"));
    // The invoice's own gross value, not a sum of the lines above. The query leaves out invoice
    // items that belong to another order, so the printed lines can add up to less.
    QRLbTotalNF->SetCaption(fMoedaFinanceiro(valor("Vlr_TotalNFe")));
    // A tax the payer does not withhold prints as zero; one flag governs PIS,
    // COFINS and CSLL together.
    struct Imposto {
        const char* valor;
        const char* deducao;
    };
    const Imposto impostos[] = {{"Vlr_ISS", "Deducao_ISS"}, {"Vlr_IR", "Deducao_IR"},  {"Vlr_INSS", "Deducao_INSS"},
                                {"Vlr_PIS", "Deducao_PCC"}, {"Vlr_Cofins", "Deducao_PCC"}, {"Vlr_CSLL", "Deducao_PCC"}};
    for (int i = 0; i < 6; ++i) {
        // A non-zero flag gives the fixed zero text, 0 gives the amount. With Deducao_PCC at 1 and
        // Deducao_IR at 0, PIS, COFINS and CSLL read R$ 0.00 while IR shows Vlr_IR.
        const bool deduz = fValorFicha(c, QString::fromLatin1(impostos[i].deducao)).toInt() != 0;
        QRLbImpostos[i]->SetCaption(deduz ? QStringLiteral("R$ 0.00") : fMoedaFinanceiro(valor(impostos[i].valor)));
    }
    // Taken as the invoice stores it, not worked out from the gross value and the lines above, so
    // the flags do not change it.
    QRLbVlr_Liquido->SetCaption(fMoedaFinanceiro(valor("Vlr_Liquido")));
}

// The client block of the title band: filled as that band prints.
void TQRFrm_ReciboPagamento::pPreencheCliente()
{
    ClientDataSet* c = CdsReciboPagamento;
    // With the dataset closed or empty there is no row to read, and the captions stay as they
    // were.
    if (!c->Active() || c->IsEmpty())
        return;
    const auto [tipo, documento, sublocacao] = fPagador(c);
    QRLbNome_Cliente->SetCaption(fNomeClienteRecibo(
        fValorFicha(c, QStringLiteral("Nome_Cliente")), fValorFicha(c, QStringLiteral("ID_Local")).toInt(),
        fValorFicha(c, QStringLiteral("Nome_Local")), fValorFicha(c, QStringLiteral("localAmb")).toInt()));
    // Label and mask both follow the kind, so the number is not shown under the label of another
    // kind.
    QRLbDocumento->SetCaption(fRotuloDocumentoRecibo(tipo) + QStringLiteral(": ") + documento);
    QRLbFantasia->SetCaption(QStringLiteral("Fantasia: ") + fValorFicha(c, QStringLiteral("Fantasia")));
    // For a site, the prefix S stands for the second set of address columns in the query, such as
    // SEndereco and SBairro; the empty prefix stands for the client's own.
    QRLbEndereco->SetCaption(fEnderecoFinanceiro(c, sublocacao ? QStringLiteral("S") : QString()));
    // The query has already composed this text: instalment 2 of an order with 3 gives Parcela:
    // 2/3, and without an order it is just Parcela: 2.
    QRLbParcela->SetCaption(fValorFicha(c, QStringLiteral("Parcela")));
}

// Fills the closing band from the current row. The amount belongs to the instalment and not to an
// item, so nothing has to be accumulated while the item lines print.
void TQRFrm_ReciboPagamento::pPreencheRecibo()
{
    ClientDataSet* c = CdsReciboPagamento;
    if (!c->Active() || c->IsEmpty())
        return;
    const auto [tipo, documento, sublocacao] = fPagador(c);
    // For an order of 300.00 paid in three parts of 100.00, the general total, the figures and the
    // words in the statement are all based on 100.00.
    const double total = c->FieldByName(QStringLiteral("Vlr_Parcela"))->AsCurrency().toDouble();
    QRLbTotalGeral->SetCaption(fMoedaFinanceiro(total));
    DadosRecibo d;
    // Under this name the query returns TP.Dta_Baixa, and TP.Dta_Cad only when that one is null.
    d.dData = c->FieldByName(QStringLiteral("Dta_Cad"))->AsDate();
    d.sCliente = fValorFicha(c, QStringLiteral("Nome_Cliente"));
    d.iTipoPessoa = tipo;
    d.sDocumento = documento;
    d.sTotal = fMoedaFinanceiro(total);
    d.sExtenso = fExtensoFinanceiro(total);
    d.bSublocacao = sublocacao;
    d.sLocal = fValorFicha(c, QStringLiteral("Nome_Local"));
    // The site's number is masked as a CNPJ whatever the payer's kind, unlike documento, whose
    // mask follows tipo.
    d.sDocumentoLocal = fMascaraFicha(fValorFicha(c, QStringLiteral("SCNPJ")), kMascaraCNPJ);
    // The query turns a missing invoice into ID_NF = 0, and this test then keeps the field at 0
    // without reading Cod_NF, which is null in that case.
    d.iCod_NF = fValorFicha(c, QStringLiteral("ID_NF")).toInt() > 0 ? fValorFicha(c, QStringLiteral("Cod_NF")).toInt() : 0;
    pDeclaracaoFinanceira(fTextoRecibo(d), RichEdit1, QRRichText1);
}

VEMO_REGISTER_CLASS(TQRFrm_ReciboPagamento);

} // namespace vemo::packs

#include "moc_UQR_ReciboPagamento.cpp"
