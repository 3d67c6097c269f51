#include "UQR_OS.h"

#include "UPedidosImpressaoRegras.h"

#include "packages/support/UFichaClinica.h"
#include "packages/support/UFuncoes_Packs.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/data/Field.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/report/Band.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportMemo.h"
#include "platform/report/ReportShape.h"
#include "platform/report/ReportSysData.h"
#include "platform/ui/TagHint.h"

namespace vemo::packs {

namespace {

// One row per item of the service order, with the order's client, place of
// service, contact, responsible, dates and texts; bound as :ID_Empresa and
// :ID_OS. Each item's client purchase order comes from the order item it
// was taken from.
// The order's own columns beside its items': contact, responsible, dates,
// priority, status and texts, and each item's renewal, dates and observation.
const QString kColunasOS = QStringLiteral(
    "OSI.Renova, OBS.Obs AS OBSItem, OSI.Dta_Realizacao AS DTA_REALIZACAOSERV, OSI.Dta_Validade AS DTA_VALIDADESERV,"
    " OS.ID_Contato, CON.Nome AS Nome_CONTATO, CON.Fone1 AS TELCONTATO, CON.Email AS EMAILCONTATO, OS.ID_Responsavel,"
    " R.Nome AS RESPONSAVEL, R.Fone1 AS TELRESPONSAVEL, R.Email AS EMAILRESPONSAVEL, OS.Dta_Cad, OS.Hora_Cad,"
    " OS.Dta_Previsao, OS.Dta_Inicio AS DTA_VISITA, OS.Hora_Inicio AS HORA_VISITA, OS.Dta_Conclusao, OS.Hora_Conclusao,"
    " CAST(OS.Concluido AS varchar) || '%' AS CONCLUIDO, OS.Dta_Entrega,"
    " CASE OS.Prioridade WHEN 0 THEN 'Baixa' WHEN 1 THEN 'Normal' WHEN 2 THEN 'Alta' END AS PRIORIDADE, OS.Status,"
    " OSO.Providencias, OSO.Solicitacao");
const QString kJuncoesOS = QStringLiteral(
    "LEFT JOIN Pessoas R ON R.ID_Pessoa = OS.ID_Responsavel"
    " LEFT JOIN Pessoas CON ON CON.ID_Pessoa = OS.ID_Contato"
    " LEFT JOIN OS_ItensObs OBS ON OBS.ID_Empresa = OSI.ID_Empresa AND OBS.ID_OS = OSI.ID_OS AND OBS.ID_Item = OSI.ID_Item"
    " LEFT JOIN OS_Obs OSO ON OSO.ID_Empresa = OS.ID_Empresa AND OSO.ID_OS = OS.ID_OS");

constexpr double kLargura = 718;
const QString kDataEmBranco = QStringLiteral("___/___/_____");

int inteiro(ClientDataSet* c, const char* campo)
{
    return fValorFicha(c, QString::fromLatin1(campo)).toInt();
}

QString numero7(qint64 v)
{
    return QStringLiteral("%1").arg(v, 7, 10, QLatin1Char('0'));
}

} // namespace

TQRFrm_OS::TQRFrm_OS()
{
    setObjectName(QStringLiteral("QRFrm_OS"));
    const QString sTitulo = QStringLiteral("Vemo® q5 - Ordem de Serviço");
    CdsOS = fNovoCdsFicha(this, "CdsOS");
    CdsEmpresa = fNovoCdsFicha(this, "CdsEmpresa");
    QuickRep1 = fNovoRelatorioComercial(this, sTitulo, CdsOS);
    QuickRep1->BeforePrint = [this](Report& r, bool&) { QuickRep1BeforePrint(r); };

    const QFont cap = fFonteDocumento(8, true);
    const QFont val = fFonteDocumento(8);

    Band* cab = QuickRep1->AddBand(BandType::PageHeader, QStringLiteral("PageHeaderBand1"), 110);
    Band* rodape = QuickRep1->AddBand(BandType::PageFooter, QStringLiteral("PageFooterBand1"), 36);
    Cabecalho = fCriaTimbre(cab, rodape, 0, kLargura);
    fRotulo(cab, QString(), 140, 88, 50, QStringLiteral("Emissão:"), cap);
    auto* emissao = cab->Add<ReportSysData>(QStringLiteral("QRSysDataEmissao"), 190, 88, 150, 16);
    emissao->SetData(SysDataKind::DateTime);
    emissao->SetFont(val);
    fRotulo(cab, QString(), 520, 88, 64, QStringLiteral("Prioridade:"), cap);
    QRLbPrioridade = fRotulo(cab, QStringLiteral("QRLbPrioridade"), 584, 88, 134, {}, val);
    fLinha(cab, 0, 106, kLargura);
    fLinha(rodape, 0, 0, kLargura);
    pCriaNroPagina(rodape, kLargura - 200, 18, 200);

    QRGroup1 = QuickRep1->AddGroup(QStringLiteral("QRGroup1"), QStringLiteral("CdsOS.ID_OS"), 290);
    QRGroup1->BeforePrint = [this](Band&, bool&) { QRGroup1BeforePrint(); };
    fRotulo(QRGroup1, QStringLiteral("QRLbTitulo"), 0, 4, kLargura, QStringLiteral("ORDEM DE SERVIÇO"),
            fFonteDocumento(14, true), Qt::AlignHCenter)
        ->SetHeight(24);
    fCaixa(QRGroup1, QStringLiteral("QRShpNroOS"), 0, 36, 170, 40);
    fRotulo(QRGroup1, QString(), 9, 40, 150, QStringLiteral("Ordem de Serviço"), cap);
    QRLbNroOS = fRotulo(QRGroup1, QStringLiteral("QRLbNroOS"), 9, 56, 150, {}, val);
    QRShpPedido = fCaixa(QRGroup1, QStringLiteral("QRShpPedido"), 186, 36, 170, 40);
    QRLbCapPedido = fRotulo(QRGroup1, QStringLiteral("QRLbCapPedido"), 195, 40, 150, QStringLiteral("Pedido do Cliente"), cap);
    QRLbPedido = fRotulo(QRGroup1, QStringLiteral("QRLbPedido"), 195, 56, 150, {}, val);
    QRShpPrevisao = fCaixa(QRGroup1, QStringLiteral("QRShpPrevisao"), 362, 36, 170, 40);
    QRLbCapPrevisao =
        fRotulo(QRGroup1, QStringLiteral("QRLbCapPrevisao"), 371, 40, 150, QStringLiteral("Data Previsão de Visita"), cap);
    QRLbDta_Previsao = fRotulo(QRGroup1, QStringLiteral("QRLbDta_Previsao"), 371, 56, 150, {}, val);
    fCaixa(QRGroup1, QStringLiteral("QRShpVisita"), 548, 36, 170, 40);
    fRotulo(QRGroup1, QString(), 557, 40, 150, QStringLiteral("Data da Visita"), cap);
    QRLbDta_Visita = fRotulo(QRGroup1, QStringLiteral("QRLbDta_Visita"), 557, 56, 150, {}, val);

    Cliente = fCriaCliente(QRGroup1, 88);
    const struct {
        const char* texto;
        double x, w;
        Qt::Alignment a;
    } colunas[] = {{"Qtde.", 0, 36, Qt::AlignRight},        {"Descrição do Produto ou Serviço", 44, 300, Qt::AlignLeft},
                   {"Renovar", 350, 70, Qt::AlignLeft},     {"Validade", 424, 70, Qt::AlignLeft},
                   {"Realização", 498, 70, Qt::AlignLeft},  {"Pedido", 572, 60, Qt::AlignLeft},
                   {"Ped. Compra", 636, 82, Qt::AlignLeft}};
    for (const auto& c : colunas)
        fRotulo(QRGroup1, QString(), c.x, 270, c.w, QString::fromUtf8(c.texto), cap, c.a);
    fLinha(QRGroup1, 0, 288, kLargura);

    DetailBand1 = QuickRep1->AddBand(BandType::Detail, QStringLiteral("DetailBand1"), 18);
    DetailBand1->BeforePrint = [this](Band&, bool&) { DetailBand1BeforePrint(); };
    QRLbQtde = fRotulo(DetailBand1, QStringLiteral("QRLbQtde"), 0, 1, 36, {}, val, Qt::AlignRight);
    QRLbServico = fRotulo(DetailBand1, QStringLiteral("QRLbServico"), 44, 1, 300, {}, val);
    QRLbRenova = fRotulo(DetailBand1, QStringLiteral("QRLbRenova"), 350, 1, 70, {}, val);
    QRLbDta_Validade = fRotulo(DetailBand1, QStringLiteral("QRLbDta_Validade"), 424, 1, 70, {}, val);
    QRLbDta_Realizacao = fRotulo(DetailBand1, QStringLiteral("QRLbDta_Realizacao"), 498, 1, 70, {}, val);
    QRLbPedidoOrig = fRotulo(DetailBand1, QStringLiteral("QRLbPedidoOrig"), 572, 1, 60, {}, val);
    QRLbPedCompra = fRotulo(DetailBand1, QStringLiteral("QRLbPedCompra"), 636, 1, 82, {}, val);
    ChildBandObsItem = DetailBand1->AddChild(QStringLiteral("ChildBandObsItem"), 0);
    fRotulo(ChildBandObsItem, QString(), 44, 4, 80, QStringLiteral("Observação:"), cap);
    QRLbObsItem = fRotulo(ChildBandObsItem, QStringLiteral("QRLbObsItem"), 44, 4, 674, {}, val);
    QRLbObsItem->SetWordWrap(true);
    QRLbObsItem->SetAutoStretch(true);

    Band* rodapeGrupo = QRGroup1->AddFooter(QStringLiteral("QRGroupFooter1"), 60);
    fLinha(rodapeGrupo, 0, 2, kLargura);
    fRotulo(rodapeGrupo, QString(), 0, 8, 200, QStringLiteral("Solicitação"), fFonteDocumento(9, true));
    QRMemoSolicitacao = rodapeGrupo->Add<ReportMemo>(QStringLiteral("QRMemoSolicitacao"), 0, 28, kLargura, 28);
    QRMemoSolicitacao->SetFont(val);
    QRMemoSolicitacao->SetWordWrap(true);
    QRMemoSolicitacao->SetAutoStretch(true);
    Band* providencias = rodapeGrupo->AddChild(QStringLiteral("ChildBandProvidencias"), 60);
    fRotulo(providencias, QString(), 0, 8, 200, QStringLiteral("Providências"), fFonteDocumento(9, true));
    QRMemoProvidencias = providencias->Add<ReportMemo>(QStringLiteral("QRMemoProvidencias"), 0, 28, kLargura, 28);
    QRMemoProvidencias->SetFont(val);
    QRMemoProvidencias->SetWordWrap(true);
    QRMemoProvidencias->SetAutoStretch(true);
    Band* assinatura = providencias->AddChild(QStringLiteral("ChildBandAssinatura"), 90);
    auto* linha = assinatura->Add<ReportShape>(QString(), 380, 40, 334, 1);
    linha->SetShape(ShapeType::HorLine);
    fRotulo(assinatura, QString(), 380, 44, 334, QStringLiteral("Carimbo/Assinatura do Cliente"), val, Qt::AlignHCenter);
    fRotulo(assinatura, QString(), 0, 30, 80, QStringLiteral("Responsável:"), cap);
    QRLbResponsavel = fRotulo(assinatura, QStringLiteral("QRLbResponsavel"), 80, 30, 280, {}, val);
    QRLbConclusao = fRotulo(assinatura, QStringLiteral("QRLbConclusao"), 0, 60, 360, {}, val);
}

void TQRFrm_OS::FormClose()
{
    delete findChild<TDM1*>(QString(), Qt::FindDirectChildrenOnly);
}

void TQRFrm_OS::QuickRep1BeforePrint(Report& r)
{
    pCarregaDados(r, CdsOS, [this] { pCarrega(); });
}

void TQRFrm_OS::pCarrega()
{
    m_bCarregou = false;
    const std::optional<QList<qint64>> p = fParametrosInteiros(Hint(this), 2);
    if (!p)
        throw Exception(QStringLiteral("Parâmetros do relatório inválidos."));
    DM1->pRetornaDataSetServer(CdsOS, fSQLItensOS(kColunasOS, kJuncoesOS, QStringLiteral("S.Descricao, OSI.ID_Item")),
                               {{QStringLiteral("ID_Empresa"), (*p)[0]}, {QStringLiteral("ID_OS"), (*p)[1]}});
    DM1->pRetornaDataSetServer(CdsEmpresa, kSQLEmpresaFicha, {{QStringLiteral("ID_Empresa"), (*p)[0]}});
    if (!CdsEmpresa->IsEmpty())
        pPreencheTimbre(Cabecalho, int((*p)[0]), CdsEmpresa);
    pExigeItensOS(CdsOS);
    m_bCarregou = true;
}

void TQRFrm_OS::QRGroup1BeforePrint()
{
    ClientDataSet* c = CdsOS;
    const QString providencias = fValorFicha(c, QStringLiteral("Providencias"));
    QRMemoSolicitacao->SetText(fValorFicha(c, QStringLiteral("Solicitacao")));
    QRMemoProvidencias->SetText(providencias.isEmpty() ? QString(10, u'\r') : providencias);
    QRLbPrioridade->SetCaption(fValorFicha(c, QStringLiteral("PRIORIDADE")));
    QRLbDta_Previsao->SetCaption(fDataFicha(c, QStringLiteral("Dta_Previsao")));
    QRLbNroOS->SetCaption(QStringLiteral("Nº ") + numero7(inteiro(c, "ID_OS")));
    const int pedido = inteiro(c, "ID_Pedido");
    for (ReportControl* ctl : QList<ReportControl*>{QRShpPedido, QRLbCapPedido, QRLbPedido})
        ctl->SetEnabled(pedido != 0);
    QRLbPedido->SetCaption(pedido != 0 ? QStringLiteral("Nº ") + QString::number(pedido) : QString());
    QRShpPrevisao->SetLeft(pedido != 0 ? 362 : 274);
    QRLbCapPrevisao->SetLeft(pedido != 0 ? 371 : 283);
    QRLbDta_Previsao->SetLeft(pedido != 0 ? 371 : 283);
    const QString visita = fDataFicha(c, QStringLiteral("DTA_VISITA"));
    QRLbDta_Visita->SetCaption(visita.isEmpty() ? QStringLiteral("____/____/______") : visita);
    const QString fone = fValorFicha(c, QStringLiteral("TELCONTATO"));
    pPreencheCliente(Cliente, c, kMascaraCNPJ, fone, fMascaraFoneOS(fone));
    QRLbResponsavel->SetCaption(fValorFicha(c, QStringLiteral("RESPONSAVEL")));
    const QString conclusao = fDataFicha(c, QStringLiteral("Dta_Conclusao"));
    QRLbConclusao->SetCaption(QStringLiteral("Data da Conclusão: ")
                              + (conclusao.isEmpty() ? QStringLiteral("____/____/______") : conclusao));
}

void TQRFrm_OS::DetailBand1BeforePrint()
{
    ClientDataSet* c = CdsOS;
    QRLbQtde->SetCaption(fValorFicha(c, QStringLiteral("Qtde")));
    QRLbServico->SetCaption(fValorFicha(c, QStringLiteral("SERVICO")));
    QRLbPedidoOrig->SetCaption(fValorFicha(c, QStringLiteral("ID_PedidoOrig")));
    QRLbPedCompra->SetCaption(fValorFicha(c, QStringLiteral("Nro_PedCliente")));
    const QString validade = fDataFicha(c, QStringLiteral("DTA_VALIDADESERV"));
    const QString realizacao = fDataFicha(c, QStringLiteral("DTA_REALIZACAOSERV"));
    QRLbDta_Validade->SetCaption(validade.isEmpty() ? kDataEmBranco : validade);
    QRLbDta_Realizacao->SetCaption(realizacao.isEmpty() ? kDataEmBranco : realizacao);
    QRLbRenova->SetCaption(fTextoRenova(inteiro(c, "Renova")));
    const QString obs = fValorFicha(c, QStringLiteral("OBSItem"));
    ChildBandObsItem->SetHeight(obs.isEmpty() ? 0 : 24);
    QRLbObsItem->SetCaption(obs.isEmpty() ? QString() : QString(24, u' ') + obs);
}

void TQRFrm_OS::FormShow()
{
    const std::optional<QList<qint64>> p = fParametrosInteiros(Hint(this), 2);
    if (!p)
        MsgBoxAbort(kErroRelatorio);
    const qint64 empresa = (*p)[0];
    const qint64 os = (*p)[1];
    pCarregaDados(*QuickRep1, CdsOS, [this] { pCarrega(); });
    if (!m_bCarregou)
        return;
    pEnviaDocumentoEmail(*QuickRep1, fArquivoOS(empresa, os), [this] { return m_bCarregou; },
                         [empresa, os](const QString& sNome, const QByteArray& Pdf) {
                             TDMComercialEmailClient proxy(DM1->SQLConn);
                             return proxy.fEnviaEmailOS(qint32(empresa), qint32(os), sNome, Pdf);
                         });
}

VEMO_REGISTER_CLASS(TQRFrm_OS);

} // namespace vemo::packs

#include "moc_UQR_OS.cpp"
