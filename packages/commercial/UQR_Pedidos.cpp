#include "UQR_Pedidos.h"

#include "UPedidosImpressaoRegras.h"

#include "packages/support/UFichaClinica.h"
#include "packages/support/UFuncoes_Packs.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/data/Field.h"
#include "platform/data/Format.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/report/Band.h"
#include "platform/report/Report.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportMemo.h"
#include "platform/report/ReportShape.h"
#include "platform/report/ReportSysData.h"
#include "platform/ui/TagHint.h"

namespace vemo::packs {

namespace {

// The quote or order with its client, place of service, contact, seller and
// payment condition; bound as :ID_Empresa and :ID_Pedido. The total is the
// order's, or the sum of its items while the order has none of its own.
const char* const kSQLPedido =
    "SELECT P.ID_Pedido, POBS.Obs AS OBSPEDIDO, P.ID_Cliente, C.Nome AS Nome_Cliente, C.Tipo_Pessoa,"
    " C.Nro_Docto AS CNPJ, C.Fantasia, C.Tipo_End, C.Endereco, C.End_Nro, C.Complemento, C.Bairro, C.Cod_Municipio,"
    " M.Nome AS Municipio, C.Fone1 AS TELEmpresa, C.Cep, C.UF, C.Email, COALESCE(P.ID_Local, 0) AS ID_Local,"
    " CASE WHEN COALESCE(P.ID_Local, 0) = 0 THEN 'Sede' ELSE CLS.Descricao END AS Nome_Local,"
    " CLSA.Nro_Docto AS SCNPJ, CLSA.Tipo_End AS STipo_End, CLSA.Endereco AS SEndereco, CLSA.End_Nro AS SEnd_Nro,"
    " CLSA.Complemento AS SComplemento, CLSA.Bairro AS SBairro, CLSA.Cod_Municipio AS SCod_Municipio,"
    " MS.Nome AS SMunicipio, CLSA.Cep AS SCep, CLSA.UF AS SUF, P.Tipo_Contato,"
    " CASE WHEN P.Tipo_Contato = 1 THEN P.Nome_Contato ELSE CON.Nome END AS Nome_Contato, P.ID_Contato,"
    " CONPF.Sexo, CON.Fone1 AS TELCONTATO, CON.Email AS EMAILCONTATO, P.ID_Vendedor, V.Nome AS VENDEDOR,"
    " V.Fone1 AS TELVENDEDOR, V.Email AS EmailVendedor, COALESCE(P.ID_CondPgto, 0) AS ID_CondPgto,"
    " CPGTO.Descricao AS CONDPGTO, COALESCE(P.Validade, 0) AS Validade, P.Dta_Aprovacao, P.Nro_PedCliente,"
    " CASE WHEN P.Vlr_Total > 0 THEN P.Vlr_Total ELSE P.Vlr_TotalCalc END AS Vlr_Total, P.Dta_Cad, P.Tipo_Pedido,"
    " P.Tipo_Fatura, P.Situacao, P.Status"
    " FROM Pedidos P INNER JOIN Pessoas C ON C.ID_Pessoa = P.ID_Cliente"
    " LEFT JOIN Pessoas V ON V.ID_Pessoa = P.ID_Vendedor"
    " LEFT JOIN Pessoas CON ON CON.ID_Pessoa = P.ID_Contato"
    " LEFT JOIN Pess_Fisica CONPF ON CONPF.ID_Pessoa = P.ID_Contato"
    " LEFT JOIN Cond_Pgto CPGTO ON CPGTO.ID_CondPgto = P.ID_CondPgto"
    " LEFT JOIN Municipios M ON M.Cod_Municipio = C.Cod_Municipio"
    " LEFT JOIN Ped_Obs POBS ON POBS.ID_Empresa = P.ID_Empresa AND POBS.ID_Pedido = P.ID_Pedido"
    " LEFT JOIN Cli_Lotacoes CLS ON CLS.ID_Lotacao = P.ID_Local"
    " LEFT JOIN Cli_LotaSub CLSA ON CLSA.ID_Lotacao = P.ID_Local"
    " LEFT JOIN Municipios MS ON MS.Cod_Municipio = CLSA.Cod_Municipio"
    " WHERE P.ID_Empresa = :ID_Empresa AND P.ID_Pedido = :ID_Pedido";

// The items by value type (per capita after closed values, packages first),
// each package before its components.
const char* const kSQLItens =
    "SELECT PI.ID_Pedido, PI.ID_Item, PI.ID_Produto, S.Descricao AS SERVICO, S.Tipo_Produto, PI.Qtde, PI.Vlr_Venda,"
    " PI.Vlr_Unitario, PI.Vlr_SubTotal, PI.ID_ItemPacote, PI.Tipo_Item, PI.Tipo_Valor, PA.Desc_Comercial, OBS.Obs,"
    " CASE PI.Tipo_Valor WHEN 0 THEN 0 WHEN 1 THEN 1 WHEN 2 THEN 3 WHEN 3 THEN 4 WHEN 4 THEN 2 END AS Ordem"
    " FROM Ped_Itens PI INNER JOIN Produtos S ON S.ID_Produto = PI.ID_Produto"
    " LEFT JOIN Prod_Ad PA ON PA.ID_Produto = PI.ID_Produto"
    " LEFT JOIN Ped_ItensObs OBS ON OBS.ID_Empresa = PI.ID_Empresa AND OBS.ID_Pedido = PI.ID_Pedido"
    " AND OBS.ID_Item = PI.ID_Item"
    " WHERE PI.ID_Empresa = :ID_Empresa AND PI.ID_Pedido = :ID_Pedido"
    " ORDER BY Ordem NULLS FIRST, PI.ID_ItemPacote NULLS FIRST, PI.Tipo_Item DESC, PI.ID_Item";

const char* const kSQLCondicoes =
    "SELECT CPP.ID_CondPgto, CASE WHEN CPP.Qtde_Dias = 1 THEN 'No Ato' ELSE CAST(CPP.Qtde_Dias AS varchar) END"
    " AS QTDE_DIAS, CPP.Percentual AS PERCENTUAL FROM Cond_PgtoParc CPP WHERE CPP.ID_CondPgto = :ID_CondPgto"
    " ORDER BY CPP.Qtde_Dias";

const char* const kSQLCfg = "SELECT COALESCE(Exibe_Desconto, 0) AS Exibe_Desconto FROM Vemo_Cfg WHERE ID_Empresa = 1";

constexpr double kLargura = 718;

double numero(ClientDataSet* c, const char* campo)
{
    const Field* f = c->Active() ? c->FindField(QString::fromLatin1(campo)) : nullptr;
    return f && !f->IsNull() ? f->AsFloat() : 0;
}

int inteiro(ClientDataSet* c, const char* campo)
{
    return fValorFicha(c, QString::fromLatin1(campo)).toInt();
}

QString moeda(double v)
{
    return formatFloat(QStringLiteral("#,##0.00"), v);
}

QString numero7(qint64 v)
{
    return QStringLiteral("%1").arg(v, 7, 10, QLatin1Char('0'));
}

void pMostra(const QList<ReportControl*>& Controles, bool bMostra)
{
    for (ReportControl* c : Controles)
        c->SetEnabled(bMostra);
}

} // namespace

TQRFrm_Pedidos::TQRFrm_Pedidos()
{
    setObjectName(QStringLiteral("QRFrm_Pedidos"));
    const QString sTitulo = QStringLiteral("Vemo® q5 - Orçamento / Proposta Comercial");
    CdsPedido = fNovoCdsFicha(this, "CdsPedido");
    CdsItensPedido = fNovoCdsFicha(this, "CdsItensPedido");
    CdsCondicoesPgto = fNovoCdsFicha(this, "CdsCondicoesPgto");
    CdsEmpresa = fNovoCdsFicha(this, "CdsEmpresa");

    QuickRep1 = fNovoRelatorioComercial(this, sTitulo, CdsPedido);
    QuickRep1->BeforePrint = [this](Report& r, bool&) { QuickRep1BeforePrint(r); };

    const QFont cap = fFonteDocumento(8, true);
    const QFont val = fFonteDocumento(8);

    // Page header: the letterhead goes on top; the seller and the date under it.
    Band* cab = QuickRep1->AddBand(BandType::PageHeader, QStringLiteral("PageHeaderBand1"), 22);
    fRotulo(cab, QString(), 0, 2, 56, QStringLiteral("Vendedor:"), cap);
    QRLbVendedor = fRotulo(cab, QStringLiteral("QRLbVendedor"), 56, 2, 400, {}, val);
    fRotulo(cab, QString(), 520, 2, 50, QStringLiteral("Emissão:"), cap);
    auto* emissao = cab->Add<ReportSysData>(QStringLiteral("QRSysDataEmissao"), 570, 2, 148, 16);
    emissao->SetData(SysDataKind::DateTime);
    emissao->SetFont(val);
    fLinha(cab, 0, 20, kLargura);

    // Title band: once, over the one order row.
    DetailBand1 = QuickRep1->AddBand(BandType::Detail, QStringLiteral("DetailBand1"), 300);
    DetailBand1->BeforePrint = [this](Band&, bool&) { DetailBand1BeforePrint(); };
    QRLbTitulo = fRotulo(DetailBand1, QStringLiteral("QRLbTitulo"), 0, 4, kLargura, {}, fFonteDocumento(14, true),
                         Qt::AlignHCenter);
    QRLbTitulo->SetHeight(24);
    fCaixa(DetailBand1, QStringLiteral("QRShpDta_Cad"), 0, 36, 170, 40);
    fRotulo(DetailBand1, QString(), 10, 40, 150, QStringLiteral("Data do Orçamento"), cap);
    QRLbDta_Cad = fRotulo(DetailBand1, QStringLiteral("QRLbDta_Cad"), 10, 56, 150, {}, val);
    QRShpNroPedido = fCaixa(DetailBand1, QStringLiteral("QRShpNroPedido"), 279, 36, 170, 40);
    QRLbCapOrcamento = fRotulo(DetailBand1, QStringLiteral("QRLbCapOrcamento"), 290, 40, 150, {}, cap);
    QRLbNroPedido = fRotulo(DetailBand1, QStringLiteral("QRLbNroPedido"), 290, 56, 150, {}, val);
    QRShpData = fCaixa(DetailBand1, QStringLiteral("QRShpData"), 544, 36, 170, 40);
    QRLbCapData = fRotulo(DetailBand1, QStringLiteral("QRLbCapData"), 553, 40, 150, {}, cap);
    QRLbData = fRotulo(DetailBand1, QStringLiteral("QRLbData"), 553, 56, 150, {}, val);
    QRShpPedCompra = fCaixa(DetailBand1, QStringLiteral("QRShpPedCompra"), 544, 36, 170, 40);
    QRLbCapPedCompra = fRotulo(DetailBand1, QStringLiteral("QRLbCapPedCompra"), 553, 40, 150,
                               QStringLiteral("Pedido de Compra"), cap);
    QRLbPedCompra = fRotulo(DetailBand1, QStringLiteral("QRLbPedCompra"), 553, 56, 150, {}, val);

    Cliente = fCriaCliente(DetailBand1, 88, QStringLiteral("QRLbCapCnpj"));

    // Items: a heading before every item, the line and its child bands.
    QRSubDetailItensPedido =
        QuickRep1->AddSubDetail(QStringLiteral("QRSubDetailItensPedido"), CdsItensPedido, 20);
    QRSubDetailItensPedido->SetPrintIfEmpty(false);
    QRGroupTipoValor = QRSubDetailItensPedido->AddGroup(QStringLiteral("QRGroupTipoValor"), QString(), 0);
    QRGroupTipoValor->KeyFunction = [this]() -> QVariant {
        return inteiro(CdsPedido, "Tipo_Pedido") == 0 ? QVariant(inteiro(CdsItensPedido, "Tipo_Valor")) : QVariant(0);
    };
    QRGroupItensPedido =
        QRSubDetailItensPedido->AddGroup(QStringLiteral("QRGroupItensPedido"), QStringLiteral("ID_ITEM+ID_ITEMPACOTE"), 22);
    QRGroupItensPedido->BeforePrint = [this](Band&, bool&) { QRGroupItensPedidoBeforePrint(); };
    fRotulo(QRGroupItensPedido, QStringLiteral("QRLbCapDescricao"), 4, 4, 300,
            QStringLiteral("Descrição do Produto ou Serviço"), cap);
    QRLbCapVlrVenda = fRotulo(QRGroupItensPedido, QStringLiteral("QRLbCapVlrVenda"), 452, 4, 80,
                              QStringLiteral("Valor Venda"), cap, Qt::AlignRight);
    QRLbCapDesconto = fRotulo(QRGroupItensPedido, QStringLiteral("QRLbCapDesconto"), 536, 4, 66,
                              QStringLiteral("Desconto"), cap, Qt::AlignRight);
    QRLbTipoValor = fRotulo(QRGroupItensPedido, QStringLiteral("QRLbTipoValor"), 606, 4, 108, {}, cap, Qt::AlignRight);
    fLinha(QRGroupItensPedido, 0, 21, kLargura);

    QRSubDetailItensPedido->BeforePrint = [this](Band&, bool&) { QRSubDetailItensPedidoBeforePrint(); };
    QRLbDescricao = fRotulo(QRSubDetailItensPedido, QStringLiteral("QRLbDescricao"), 4, 2, 390, {}, val);
    QRLbQtde = fRotulo(QRSubDetailItensPedido, QStringLiteral("QRLbQtde"), 400, 2, 48, {}, val, Qt::AlignRight);
    QRLbVlrVenda = fRotulo(QRSubDetailItensPedido, QStringLiteral("QRLbVlrVenda"), 452, 2, 80, {}, val, Qt::AlignRight);
    QRLbDesconto = fRotulo(QRSubDetailItensPedido, QStringLiteral("QRLbDesconto"), 536, 2, 66, {}, val, Qt::AlignRight);
    QRLbVlrUnitario =
        fRotulo(QRSubDetailItensPedido, QStringLiteral("QRLbVlrUnitario"), 606, 2, 108, {}, val, Qt::AlignRight);

    ChildBandDescComercial = QRSubDetailItensPedido->AddChild(QStringLiteral("ChildBandDescComercial"), 0);
    QRMemoDescComercial = ChildBandDescComercial->Add<ReportMemo>(QStringLiteral("QRMemoDescComercial"), 20, 2, 694, 22);
    QRMemoDescComercial->SetFont(fFonteDocumento(7));
    QRMemoDescComercial->SetWordWrap(true);
    QRMemoDescComercial->SetAutoStretch(true);
    ChildBandObsItem = ChildBandDescComercial->AddChild(QStringLiteral("ChildBandObsItem"), 0);
    fRotulo(ChildBandObsItem, QString(), 20, 4, 80, QStringLiteral("Observação:"), cap);
    QRLbObsItem = fRotulo(ChildBandObsItem, QStringLiteral("QRLbObsItem"), 20, 4, 694, {}, val);
    QRLbObsItem->SetWordWrap(true);
    QRLbObsItem->SetAutoStretch(true);
    ChildBandSubTotal = ChildBandObsItem->AddChild(QStringLiteral("ChildBandSubTotal"), 24);
    fRotulo(ChildBandSubTotal, QString(), 520, 4, 80, QStringLiteral("Subtotal:"), cap, Qt::AlignRight);
    QRLbSubTotal = fRotulo(ChildBandSubTotal, QStringLiteral("QRLbSubTotal"), 606, 4, 108, {}, cap, Qt::AlignRight);
    ChildBandPacote = ChildBandSubTotal->AddChild(QStringLiteral("ChildBandPacote"), 0);
    fRotulo(ChildBandPacote, QStringLiteral("QRLbPacote"), 20, 6, 300, QStringLiteral("Itens do Pacote"), cap);

    // Payment condition: its caption, then three instalments a line, then the invoicing text.
    QRSubDetailCondPagto = QuickRep1->AddSubDetail(QStringLiteral("QRSubDetailCondPagto"), CdsCondicoesPgto, 18);
    QRSubDetailCondPagto->SetPrintIfEmpty(false);
    Band* SummaryBand1 = QRSubDetailCondPagto->AddHeader(QStringLiteral("SummaryBand1"), 0);
    ChildBand1 = SummaryBand1->AddChild(QStringLiteral("ChildBand1"), 26);
    fRotulo(ChildBand1, QString(), 0, 8, 104, QStringLiteral("Cond. Pagamento:"), cap);
    QRLbCondPgto = fRotulo(ChildBand1, QStringLiteral("QRLbCondPgto"), 104, 8, 400, {}, val);
    QRSubDetailCondPagto->BeforePrint = [this](Band&, bool&) { QRSubDetailCondPagtoBeforePrint(); };
    QRLbParcela1 = fRotulo(QRSubDetailCondPagto, QStringLiteral("QRLbParcela1"), 0, 1, 236, {}, val);
    QRLbParcela2 = fRotulo(QRSubDetailCondPagto, QStringLiteral("QRLbParcela2"), 240, 1, 236, {}, val);
    QRLbParcela3 = fRotulo(QRSubDetailCondPagto, QStringLiteral("QRLbParcela3"), 480, 1, 236, {}, val);
    Band* rodapeCond = QRSubDetailCondPagto->AddFooter(QStringLiteral("QRBandFaturamento"), 22);
    QRLbFaturamento = fRotulo(rodapeCond, QStringLiteral("QRLbFaturamento"), 0, 4, 400, {}, cap);

    // Observation of the order and the approval block.
    QRBandTitObs = QuickRep1->AddBand(BandType::Summary, QStringLiteral("QRBandTitObs"), 0);
    fRotulo(QRBandTitObs, QString(), 0, 4, 300, QStringLiteral("Observações do Orçamento"), fFonteDocumento(9, true));
    QRBandObs = QRBandTitObs->AddChild(QStringLiteral("QRBandObs"), 0);
    QRMemoObs = QRBandObs->Add<ReportMemo>(QStringLiteral("QRMemoObs"), 0, 2, kLargura, 20);
    QRMemoObs->SetFont(val);
    QRMemoObs->SetWordWrap(true);
    QRMemoObs->SetAutoStretch(true);
    ChildBandAssinatura = QRBandObs->AddChild(QStringLiteral("ChildBandAssinatura"), 150);
    ChildBandAssinatura->BeforePrint = [this](Band&, bool&) { ChildBandAssinaturaBeforePrint(); };
    Total << fCaixa(ChildBandAssinatura, QStringLiteral("QRShpVlrTotal"), 380, 8, 334, 24)
          << fRotulo(ChildBandAssinatura, QStringLiteral("QRLbCapVlrTotal"), 386, 12, 120, QStringLiteral("Valor Total"), cap)
          << fRotulo(ChildBandAssinatura, QStringLiteral("QRLbRS"), 560, 12, 20, QStringLiteral("R$"), cap);
    QRLbVlrTotal = fRotulo(ChildBandAssinatura, QStringLiteral("QRLbVlrTotal"), 580, 12, 128, {}, cap, Qt::AlignRight);
    Total << QRLbVlrTotal;
    TotalDesconto << fCaixa(ChildBandAssinatura, QStringLiteral("QRShpTotalDesconto"), 20, 8, 334, 24)
                  << fRotulo(ChildBandAssinatura, QStringLiteral("QRLbCapTotalDesconto"), 26, 12, 160,
                             QStringLiteral("Valor Total dos Descontos"), cap)
                  << fRotulo(ChildBandAssinatura, QStringLiteral("QRLbRSDesconto"), 200, 12, 20, QStringLiteral("R$"), cap);
    QRLbTotalDesconto =
        fRotulo(ChildBandAssinatura, QStringLiteral("QRLbTotalDesconto"), 220, 12, 128, {}, cap, Qt::AlignRight);
    TotalDesconto << QRLbTotalDesconto;
    QRLbCapAprovacao = fRotulo(ChildBandAssinatura, QStringLiteral("QRLbCapAprovacao"), 0, 44, kLargura,
                               QStringLiteral("Ciência e Aprovação do Cliente"), fFonteDocumento(9, true), Qt::AlignHCenter);
    QRLbDtaAprovacao = fRotulo(ChildBandAssinatura, QStringLiteral("QRLbDtaAprovacao"), 20, 90, 260,
                               QStringLiteral("Data: ____/____/______"), val);
    QRShpAssinatura = ChildBandAssinatura->Add<ReportShape>(QStringLiteral("QRShpAssinatura"), 380, 100, 334, 1);
    QRShpAssinatura->SetShape(ShapeType::HorLine);
    QRLbAssinatura = fRotulo(ChildBandAssinatura, QStringLiteral("QRLbAssinatura"), 380, 104, 334,
                             QStringLiteral("Carimbo/Assinatura do Cliente"), val, Qt::AlignHCenter);
    QRLbAviso = fRotulo(ChildBandAssinatura, QStringLiteral("QRLbAviso"), 0, 126, kLargura,
                        QStringLiteral("Para sua segurança e garantia todos os serviços combinados devem estar mencionados "
                                       "nesse orçamento. Nenhum acordo verbal será considerado."),
                        fFonteDocumento(7), Qt::AlignHCenter);
    QRLbAviso->SetWordWrap(true);
    QRLbAviso->SetHeight(22);

    Band* rodape = QuickRep1->AddBand(BandType::PageFooter, QStringLiteral("PageFooterBand1"), 20);
    pCriaNroPagina(rodape, kLargura - 200, 2, 200);
}

void TQRFrm_Pedidos::FormClose()
{
    delete findChild<TDM1*>(QString(), Qt::FindDirectChildrenOnly);
}

void TQRFrm_Pedidos::QuickRep1BeforePrint(Report& r)
{
    vSimPacote = false;
    vItensPacote = false;
    vApagarTipoValor = false;
    m_vlrTotalDesconto = 0;
    pCarregaDados(r, CdsPedido, [this] { pCarrega(); });
    const std::optional<QList<qint64>> p = fParametrosInteiros(Hint(this), 2);
    if (p && m_bCarregou)
        pPreencheCabecalhoRodape(r, 3, int((*p)[0]));
}

void TQRFrm_Pedidos::pCarrega()
{
    m_bCarregou = false;
    const std::optional<QList<qint64>> p = fParametrosInteiros(Hint(this), 2);
    if (!p)
        throw Exception(QStringLiteral("Parâmetros do relatório inválidos."));
    const QVariantMap chave{{QStringLiteral("ID_Empresa"), (*p)[0]}, {QStringLiteral("ID_Pedido"), (*p)[1]}};
    DM1->pRetornaDataSetServer(CdsPedido, QString::fromUtf8(kSQLPedido), chave);
    if (CdsPedido->IsEmpty())
        throw Exception(QStringLiteral("O orçamento ou pedido não foi encontrado."));
    DM1->pRetornaDataSetServer(CdsItensPedido, QString::fromUtf8(kSQLItens), chave);
    DM1->pRetornaDataSetServer(CdsCondicoesPgto, QString::fromUtf8(kSQLCondicoes),
                               {{QStringLiteral("ID_CondPgto"), inteiro(CdsPedido, "ID_CondPgto")}});
    DM1->pRetornaDataSetServer(CdsEmpresa, QString::fromUtf8(kSQLCfg));
    m_iExibeDesconto = inteiro(CdsEmpresa, "Exibe_Desconto");
    QList<double> percentuais;
    for (CdsCondicoesPgto->First(); !CdsCondicoesPgto->Eof(); CdsCondicoesPgto->Next())
        percentuais << numero(CdsCondicoesPgto, "PERCENTUAL");
    CdsCondicoesPgto->First();
    m_parcelas = fValoresParcelas(numero(CdsPedido, "Vlr_Total"), percentuais);
    QRLbTitulo->SetCaption(fTituloPedido(inteiro(CdsPedido, "Status")));
    m_bCarregou = true;
}

void TQRFrm_Pedidos::DetailBand1BeforePrint()
{
    ClientDataSet* c = CdsPedido;
    for (ReportControl* ctl : DetailBand1->Controls()) {
        auto* l = qobject_cast<ReportLabel*>(ctl);
        if (l && !l->objectName().isEmpty() && l != QRLbTitulo && l != Cliente.CapCnpj && l != QRLbCapPedCompra)
            l->SetCaption(QString());
    }
    QRMemoObs->SetLines({});
    const int status = inteiro(c, "Status");
    const int tipoPedido = inteiro(c, "Tipo_Pedido");

    pMasktpInscQR(c->FieldByName(QStringLiteral("Tipo_Pessoa")), c->FieldByName(QStringLiteral("CNPJ")),
                  Cliente.CapCnpj);
    const QString mascaraCliente = c->FieldByName(QStringLiteral("CNPJ"))->EditMask();

    QRLbDta_Cad->SetCaption(fDataFicha(c, QStringLiteral("Dta_Cad")));
    QRLbNroPedido->SetCaption(QStringLiteral("Nº ") + numero7(inteiro(c, "ID_Pedido")));
    if (status < 1) {
        const QDate cad = c->FieldByName(QStringLiteral("Dta_Cad"))->AsDate();
        QRLbData->SetCaption(cad.isValid() ? cad.addDays(inteiro(c, "Validade")).toString(QStringLiteral("dd/MM/yyyy"))
                                           : QString());
    } else {
        QRLbData->SetCaption(fDataFicha(c, QStringLiteral("Dta_Aprovacao")));
    }
    QRLbCapOrcamento->SetCaption(status > 0 ? QStringLiteral("Orçamento / Pedido") : QStringLiteral("Orçamento"));
    QRLbCapData->SetCaption(status > 0 ? QStringLiteral("Data de Aprovação") : QStringLiteral("Data de Validade"));

    QString fone = fValorFicha(c, QStringLiteral("TELCONTATO"));
    if (fone.isEmpty())
        fone = fValorFicha(c, QStringLiteral("TELEmpresa"));
    pPreencheCliente(Cliente, c, mascaraCliente, fone, fMaskTelefone(fone));
    // Without a contact's e-mail, the client's own (a prospect's typed in his
    // record), as the quote's e-mail is addressed.
    if (Cliente.Email->Caption().isEmpty())
        Cliente.Email->SetCaption(fValorFicha(c, QStringLiteral("Email")));

    QRLbFaturamento->SetCaption(status > 0 ? fTextoFaturamento(tipoPedido) : QString());
    QRLbVendedor->SetCaption(fValorFicha(c, QStringLiteral("VENDEDOR")));

    const QString pedCompra = fValorFicha(c, QStringLiteral("Nro_PedCliente"));
    const bool compra = !pedCompra.isEmpty();
    for (ReportControl* ctl : QList<ReportControl*>{QRShpPedCompra, QRLbCapPedCompra, QRLbPedCompra})
        ctl->SetEnabled(compra);
    QRLbPedCompra->SetCaption(compra ? QStringLiteral("Nº ") + pedCompra : QString());
    QRShpData->SetLeft(compra ? 364 : 544);
    QRLbCapData->SetLeft(compra ? 374 : 553);
    QRLbData->SetLeft(compra ? 374 : 553);
    QRShpNroPedido->SetLeft(compra ? 184 : 279);
    QRLbCapOrcamento->SetLeft(compra ? 195 : 290);
    QRLbNroPedido->SetLeft(compra ? 195 : 290);

    QRLbVlrTotal->SetCaption(moeda(numero(c, "Vlr_Total")));
    const QString obs = fValorFicha(c, QStringLiteral("OBSPEDIDO"));
    QRBandTitObs->SetHeight(obs.isEmpty() ? 0 : 22);
    QRBandObs->SetHeight(obs.isEmpty() ? 0 : 25);
    QRMemoObs->SetText(obs);
    const bool temCond = inteiro(c, "ID_CondPgto") > 0;
    ChildBand1->SetHeight(temCond ? 26 : 0);
    QRLbCondPgto->SetCaption(fValorFicha(c, QStringLiteral("CONDPGTO")));
}

// The package flags of the current line, taken from the line itself: a plain
// line after a package prints as any plain line.
void TQRFrm_Pedidos::pMarcaPacote()
{
    const int tipoItem = inteiro(CdsItensPedido, "Tipo_Item");
    vSimPacote = tipoItem != 1;
    vItensPacote = tipoItem == 0;
    vApagarTipoValor = tipoItem == 0;
}

void TQRFrm_Pedidos::QRGroupItensPedidoBeforePrint()
{
    ClientDataSet* i = CdsItensPedido;
    pMarcaPacote();
    const int tipoPedido = inteiro(CdsPedido, "Tipo_Pedido");
    const int tipoValor = inteiro(i, "Tipo_Valor");
    QRLbTipoValor->SetCaption(fLegendaTipoValor(tipoPedido, tipoValor, inteiro(CdsPedido, "ID_CondPgto") > 0));
    ChildBandSubTotal->SetHeight(vApagarTipoValor ? 0 : 24);
    if (vApagarTipoValor)
        QRLbTipoValor->SetCaption(QString());
    const double desconto = numero(i, "Vlr_Venda") - numero(i, "Vlr_Unitario");
    const bool mostra = fMostraDescontoLinha(m_iExibeDesconto, desconto, tipoPedido, tipoValor) && !vApagarTipoValor;
    QRLbCapVlrVenda->SetEnabled(mostra);
    QRLbCapDesconto->SetEnabled(mostra);
    ChildBandPacote->SetHeight(inteiro(i, "Tipo_Item") == 2 ? 26 : 0);
}

void TQRFrm_Pedidos::QRSubDetailItensPedidoBeforePrint()
{
    ClientDataSet* i = CdsItensPedido;
    const int tipoItem = inteiro(i, "Tipo_Item");
    const double venda = numero(i, "Vlr_Venda");
    const double unitario = numero(i, "Vlr_Unitario");
    const double qtde = numero(i, "Qtde");
    const bool valorPacote = fValorPacoteVisivel(m_iExibeDesconto);
    QRLbDescricao->SetCaption(fValorFicha(i, QStringLiteral("SERVICO")));
    QRLbVlrVenda->SetCaption(moeda(venda));
    pMarcaPacote();
    const bool dentroPacote = vSimPacote && vItensPacote;
    const double desconto = venda - unitario;
    if (tipoItem != 0) {
        QRLbQtde->SetCaption(fValorFicha(i, QStringLiteral("Qtde")));
        QRLbVlrUnitario->SetCaption(!dentroPacote || valorPacote ? moeda(unitario) : QString());
        QRLbDesconto->SetCaption(fPercentualDesconto(venda, unitario));
        if (desconto > 0)
            m_vlrTotalDesconto += qtde * desconto;
        QRLbSubTotal->SetCaption(moeda(numero(i, "Vlr_SubTotal")));
    } else {
        QRLbQtde->SetCaption(QString());
        QRLbDesconto->SetCaption(QString());
        QRLbSubTotal->SetCaption(QString());
        QRLbVlrUnitario->SetCaption(!dentroPacote || valorPacote
                                        ? QStringLiteral("Qtde: ") + fValorFicha(i, QStringLiteral("Qtde"))
                                        : QString());
    }
    const bool mostra = fMostraDescontoLinha(m_iExibeDesconto, desconto, inteiro(CdsPedido, "Tipo_Pedido"),
                                             inteiro(i, "Tipo_Valor"));
    const bool habilita = mostra && !(vApagarTipoValor && vItensPacote);
    QRLbDesconto->SetEnabled(habilita);
    QRLbVlrVenda->SetEnabled(habilita);
    QRLbQtde->SetEnabled(tipoItem != 0);

    const QString descComercial = fValorFicha(i, QStringLiteral("Desc_Comercial"));
    const QString obs = fValorFicha(i, QStringLiteral("Obs"));
    ChildBandDescComercial->SetHeight(descComercial.isEmpty() ? 0 : 26);
    QRMemoDescComercial->SetText(descComercial);
    ChildBandObsItem->SetHeight(obs.isEmpty() ? 0 : 26);
    QRLbObsItem->SetCaption(obs.isEmpty() ? QString() : QString(24, u' ') + obs);
}

void TQRFrm_Pedidos::QRSubDetailCondPagtoBeforePrint()
{
    ClientDataSet* c = CdsCondicoesPgto;
    const auto preenche = [this, c](ReportLabel* l) {
        const int n = c->RecNo();
        l->SetCaption(fTextoParcela(n, fValorFicha(c, QStringLiteral("QTDE_DIAS")), numero(c, "PERCENTUAL"),
                                    m_parcelas.value(n - 1)));
    };
    QRLbParcela2->SetCaption(QString());
    QRLbParcela3->SetCaption(QString());
    preenche(QRLbParcela1);
    c->Next();
    if (c->Eof())
        return;
    preenche(QRLbParcela2);
    c->Next();
    if (c->Eof())
        return;
    preenche(QRLbParcela3);
}

void TQRFrm_Pedidos::ChildBandAssinaturaBeforePrint()
{
    QRLbTotalDesconto->SetCaption(moeda(m_vlrTotalDesconto));
    const bool aprovado = inteiro(CdsPedido, "Status") > 0;
    QRLbCapAprovacao->SetCaption(aprovado ? QStringLiteral("Aprovado pelo Cliente")
                                          : QStringLiteral("Ciência e Aprovação do Cliente"));
    QRShpAssinatura->SetEnabled(!aprovado);
    QRLbAssinatura->SetEnabled(!aprovado);
    QRLbAviso->SetEnabled(!aprovado);
    QRLbDtaAprovacao->SetTop(aprovado ? 66 : 90);
    QRLbDtaAprovacao->SetCaption(aprovado ? QStringLiteral("Data de Aprovação: ") + QRLbData->Caption()
                                          : QStringLiteral("Data: ____/____/______"));
    ChildBandAssinatura->SetHeight(aprovado ? 100 : 150);
    const bool comDesconto = fMostraTotalDesconto(m_iExibeDesconto);
    pMostra(TotalDesconto, comDesconto);
}

void TQRFrm_Pedidos::FormShow()
{
    const std::optional<QList<qint64>> p = fParametrosInteiros(Hint(this), 2);
    if (!p)
        MsgBoxAbort(kErroRelatorio);
    const qint64 empresa = (*p)[0];
    const qint64 pedido = (*p)[1];
    // The file's name needs the status: the data are read first.
    pCarregaDados(*QuickRep1, CdsPedido, [this] { pCarrega(); });
    if (!m_bCarregou)
        return;
    const QString arquivo = fArquivoPedido(inteiro(CdsPedido, "Status"), empresa, pedido);
    pEnviaDocumentoEmail(*QuickRep1, arquivo, [this] { return m_bCarregou; },
                         [empresa, pedido](const QString& sNome, const QByteArray& Pdf) {
                             TDMComercialEmailClient proxy(DM1->SQLConn);
                             return proxy.fEnviaEmailPedido(qint32(empresa), qint32(pedido), sNome, Pdf);
                         });
}

VEMO_REGISTER_CLASS(TQRFrm_Pedidos);

} // namespace vemo::packs

#include "moc_UQR_Pedidos.cpp"
