#include "UQR_DemoFinanceiro.h"

#include "core/UServerClasses.h"
#include "core/rules/UDocumentos.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/EditMask.h"
#include "platform/data/Errors.h"
#include "platform/data/Format.h"
#include "platform/report/Band.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportShape.h"
#include "platform/report/ReportSysData.h"

#include <QPageSize>

namespace vemo::commercial {

namespace {

constexpr double kLargura = 718; // between the margins of an A4 portrait page
const QString kTitulo = QStringLiteral("Vemo® q5 - Demonstrativo Financeiro");

QString moeda(double v) { return QStringLiteral("R$ ") + formatFloat(QStringLiteral("#,##0.00"), v); }
QString numero(double v) { return formatFloat(QStringLiteral("#,##0.00"), v); }
QString data(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// A CNPJ or CPF with its literals; any other text as stored.
QString documento(const QString& s)
{
    const QString d = s.trimmed();
    if (d.size() == 14)
        return EditMask::formatMaskText(fMascaraCNPJ(), d);
    if (d.size() == 11)
        return EditMask::formatMaskText(fMascaraDocumento(0), d);
    return d;
}

ReportLabel* rotulo(Band* b, const QString& nome, const QString& texto, double x, double y, double w, int estilo = 0,
                    double pontos = 8, Qt::Alignment al = Qt::AlignLeft)
{
    auto* l = b->Add<ReportLabel>(nome, x, y, w, 16);
    l->SetCaption(texto);
    l->SetFont(ReportFont(QStringLiteral("Arial"), pontos, estilo));
    l->SetAlignment(al);
    return l;
}

QString rotuloLocal(int tipo)
{
    switch (tipo) {
    case 0:
        return QStringLiteral("Sede:");
    case 2:
        return QStringLiteral("Filial:");
    default:
        return QStringLiteral("Sublocação:");
    }
}

QString tituloSecao(const QString& secao)
{
    if (secao == QLatin1String("S"))
        return QStringLiteral("Serviços");
    if (secao == QLatin1String("E"))
        return QStringLiteral("Exames");
    return QStringLiteral("Pedidos Vinculados ao Contrato");
}

} // namespace

TQRFrm_DemoFinanceiro::TQRFrm_DemoFinanceiro(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("QRFrm_DemoFinanceiro"));
    CdsLinhas = new ClientDataSet(this);
    CdsLinhas->setObjectName(QStringLiteral("CdsLinhas"));
    CdsResumo = new ClientDataSet(this);
    CdsResumo->setObjectName(QStringLiteral("CdsResumo"));
    pMontaRelatorio();
}

TQRFrm_DemoFinanceiro::~TQRFrm_DemoFinanceiro() = default;

void TQRFrm_DemoFinanceiro::SetEmpresa(const QString& sNome, const QImage& Logo)
{
    QRLbNome_Empresa->SetCaption(sNome);
    imgLogo->SetPicture(Logo);
}

void TQRFrm_DemoFinanceiro::pMontaRelatorio()
{
    QuickRep1 = new Report(this);
    QuickRep1->setObjectName(QStringLiteral("QuickRep1"));
    QuickRep1->SetReportTitle(kTitulo);
    QuickRep1->Page().pageSize = QPageSize(QPageSize::A4);
    QuickRep1->SetOrientation(QPageLayout::Portrait);
    QuickRep1->SetMargins(38, 38, 38, 38);
    QuickRep1->SetPrintIfEmpty(true);
    QuickRep1->SetDataSet(CdsLinhas);
    QuickRep1->PreviewOptions().maximized = true;

    Band* cab = QuickRep1->AddBand(BandType::PageHeader, QStringLiteral("PageHeaderBand1"), 84);
    imgLogo = cab->Add<ReportImage>(QStringLiteral("imgLogo"), 0, 0, 130, 76);
    imgLogo->SetStretch(true);
    imgLogo->SetKeepAspect(true);
    QRLbNome_Empresa = rotulo(cab, QStringLiteral("QRLbNome_Empresa"), QString(), 140, 29, 420, fsBold, 14);
    QRLbNome_Empresa->SetHeight(24);
    rotulo(cab, QStringLiteral("QRLbEmitido"), QStringLiteral("Emitido em:"), 560, 0, 60);
    auto* quando = cab->Add<ReportSysData>(QStringLiteral("QRSysDataEmissao"), 620, 0, 98, 16);
    quando->SetData(SysDataKind::DateTime);
    quando->SetFont(ReportFont(QStringLiteral("Arial"), 8));
    cab->Add<ReportShape>(QString(), 0, 80, kLargura, 2)->SetShape(ShapeType::HorLine);

    Band* titulo = QuickRep1->AddBand(BandType::Title, QStringLiteral("TitleBand1"), 28);
    QRLbTitulo = rotulo(titulo, QStringLiteral("QRLbTitulo"), QString(), 0, 4, kLargura, fsBold, 11, Qt::AlignHCenter);
    QRLbTitulo->SetHeight(20);
    Band* tituloFilho = titulo->AddChild(QStringLiteral("ChildBand1"), 40);
    rotulo(tituloFilho, QStringLiteral("QRLbTitEmpresa"), QStringLiteral("Empresa:"), 0, 2, 60, fsBold);
    QRLbNome_Cliente = rotulo(tituloFilho, QStringLiteral("QRLbNome_Cliente"), QString(), 62, 2, 650);
    rotulo(tituloFilho, QStringLiteral("QRLbTitCNPJ"), QStringLiteral("CNPJ:"), 0, 20, 60, fsBold);
    QRLbCNPJ_Cliente = rotulo(tituloFilho, QStringLiteral("QRLbCNPJ_Cliente"), QString(), 62, 20, 300);

    // One group per site: the first is named under the title.
    GroupBand* grpLocal = QuickRep1->AddGroup(QStringLiteral("QRGroupLocal"), QString(), 24);
    grpLocal->KeyFunction = [this] { return CdsLinhas->FieldByName(QStringLiteral("Ordem_Local"))->Value(); };
    auto* tipoLocal = rotulo(grpLocal, QStringLiteral("QRLbLocal"), QString(), 0, 4, 80, fsBold, 9);
    auto* nomeLocal = rotulo(grpLocal, QStringLiteral("QRLbNome_Local"), QString(), 82, 4, 420, fsBold, 9);
    auto* cnpjLocal = rotulo(grpLocal, QStringLiteral("QRLbCNPJ_Local"), QString(), 510, 4, 208, 0, 9);
    grpLocal->BeforePrint = [=, this](Band& b, bool&) {
        tipoLocal->SetCaption(rotuloLocal(CdsLinhas->FieldByName(QStringLiteral("Tipo_Local"))->AsInteger()));
        nomeLocal->SetCaption(CdsLinhas->FieldByName(QStringLiteral("Nome_Local"))->AsString());
        cnpjLocal->SetCaption(QStringLiteral("CNPJ: ")
                              + documento(CdsLinhas->FieldByName(QStringLiteral("Nro_Docto"))->AsString()));
        b.SetHeight(m_primeiroLocal ? 0 : 24);
        m_primeiroLocal = false;
    };

    // One group per section of the site, with its columns and its total.
    GroupBand* grpSecao = QuickRep1->AddGroup(QStringLiteral("QRGroupSecao"), QString(), 42);
    grpSecao->KeyFunction = [this] {
        return QVariant(CdsLinhas->FieldByName(QStringLiteral("Ordem_Local"))->AsString() + u'/'
                        + CdsLinhas->FieldByName(QStringLiteral("Secao"))->AsString());
    };
    auto* secao = rotulo(grpSecao, QStringLiteral("QRLbSecao"), QString(), 0, 4, 400, fsBold, 10);
    auto* colPedido = rotulo(grpSecao, QStringLiteral("QRLbTitPedido"), QStringLiteral("Pedido"), 0, 24, 60, fsBold);
    auto* colParcela = rotulo(grpSecao, QStringLiteral("QRLbTitParcela"), QStringLiteral("Parcela"), 62, 24, 50, fsBold);
    rotulo(grpSecao, QStringLiteral("QRLbTitQtde"), QStringLiteral("Qtde."), 114, 24, 46, fsBold, 8, Qt::AlignRight);
    rotulo(grpSecao, QStringLiteral("QRLbTitDescricao"), QStringLiteral("Descrição"), 170, 24, 330, fsBold);
    rotulo(grpSecao, QStringLiteral("QRLbTitUnitario"), QStringLiteral("Vlr. Unitário"), 500, 24, 100, fsBold, 8,
           Qt::AlignRight);
    rotulo(grpSecao, QStringLiteral("QRLbTitTotal"), QStringLiteral("Vlr. Total"), 610, 24, 108, fsBold, 8,
           Qt::AlignRight);
    grpSecao->BeforePrint = [=, this](Band&, bool&) {
        const QString s = CdsLinhas->FieldByName(QStringLiteral("Secao"))->AsString();
        secao->SetCaption(tituloSecao(s));
        colPedido->SetEnabled(s == QLatin1String("P"));
        colParcela->SetEnabled(s == QLatin1String("P"));
        m_subTotal = 0;
    };
    Band* totalSecao = grpSecao->AddFooter(QStringLiteral("QRBandSecaoT"), 26);
    auto* lbTotal = rotulo(totalSecao, QStringLiteral("QRLbTotalSecao"), QString(), 418, 4, 300, fsBold, 9, Qt::AlignRight);
    totalSecao->BeforePrint = [=, this](Band&, bool&) { lbTotal->SetCaption(QStringLiteral("TOTAL: ") + moeda(m_subTotal)); };

    Band* detalhe = QuickRep1->AddBand(BandType::Detail, QStringLiteral("QRSubDetailLinhas"), 17);
    auto* pedido = rotulo(detalhe, QStringLiteral("QRLbID_Pedido"), QString(), 0, 0, 60);
    auto* parcela = rotulo(detalhe, QStringLiteral("QRLbParcela"), QString(), 62, 0, 50);
    auto* qtde = rotulo(detalhe, QStringLiteral("QRLbQtde"), QString(), 114, 0, 46, 0, 8, Qt::AlignRight);
    auto* descricao = rotulo(detalhe, QStringLiteral("QRLbDescricao"), QString(), 170, 0, 330);
    auto* unitario = rotulo(detalhe, QStringLiteral("QRLbVlr_Unitario"), QString(), 500, 0, 100, 0, 8, Qt::AlignRight);
    auto* subtotal = rotulo(detalhe, QStringLiteral("QRLbVlr_SubTotal"), QString(), 610, 0, 108, 0, 8, Qt::AlignRight);
    detalhe->BeforePrint = [=, this](Band&, bool& imprime) {
        if (CdsLinhas->IsEmpty()) {
            imprime = false;
            return;
        }
        const bool ePedido = CdsLinhas->FieldByName(QStringLiteral("Secao"))->AsString() == QLatin1String("P");
        pedido->SetCaption(ePedido ? QStringLiteral("%1").arg(CdsLinhas->FieldByName(QStringLiteral("ID_Pedido"))->AsInteger(),
                                                               7, 10, QLatin1Char('0'))
                                   : QString());
        parcela->SetCaption(ePedido ? CdsLinhas->FieldByName(QStringLiteral("Parcela"))->AsString() : QString());
        qtde->SetCaption(formatFloat(QStringLiteral("0.##"), CdsLinhas->FieldByName(QStringLiteral("Qtde"))->AsFloat()));
        descricao->SetCaption(CdsLinhas->FieldByName(QStringLiteral("Descricao"))->AsString());
        unitario->SetCaption(moeda(CdsLinhas->FieldByName(QStringLiteral("Vlr_Unitario"))->AsFloat()));
        const double v = CdsLinhas->FieldByName(QStringLiteral("Vlr_SubTotal"))->AsFloat();
        subtotal->SetCaption(moeda(v));
        m_subTotal += v;
    };

    Band* resumo = QuickRep1->AddBand(BandType::Summary, QStringLiteral("SummaryBand1"), 250);
    resumo->Add<ReportShape>(QString(), 0, 4, kLargura, 2)->SetShape(ShapeType::HorLine);
    rotulo(resumo, QStringLiteral("QRLbTotalGeral"), QStringLiteral("TOTAL GERAL"), 0, 10, 300, fsBold, 10);
    m_lbFuncionarios = rotulo(resumo, QStringLiteral("QRLbTotalGeralFunc"), QString(), 0, 34, 340, fsBold, 9);
    m_lbServicos = rotulo(resumo, QStringLiteral("QRLbVlr_ServicosT"), QString(), 0, 56, 340, 0, 9);
    m_lbExames = rotulo(resumo, QStringLiteral("QRLbVlr_ExamesT"), QString(), 0, 76, 340, 0, 9);
    m_lbPedidos = rotulo(resumo, QStringLiteral("QRLbVlr_PedidosT"), QString(), 0, 96, 340, 0, 9);
    m_lbTaxa = rotulo(resumo, QStringLiteral("QRLbVlr_TxAdm"), QString(), 0, 116, 340, 0, 9);
    m_lbBruto = rotulo(resumo, QStringLiteral("QRLbVlr_Bruto"), QString(), 0, 140, 340, fsBold, 10);
    auto* impostos = rotulo(resumo, QStringLiteral("QRLbImpostos"), QStringLiteral("IMPOSTOS"), 400, 34, 318, fsBold, 10);
    m_impostos << impostos;
    const char* nomes[] = {"QRLbVlr_ISS", "QRLbVlr_IR", "QRLbVlr_PCC", "QRLbVlr_INSS", "QRLbVlr_Liquido"};
    for (int i = 0; i < 5; ++i)
        m_impostos << rotulo(resumo, QString::fromLatin1(nomes[i]), QString(), 400, 56 + 20 * i + (i == 4 ? 8 : 0), 318,
                             i == 4 ? fsBold : 0, i == 4 ? 10 : 9);
    resumo->BeforePrint = [this](Band&, bool&) { pPreencheResumo(); };

    Band* rodape = QuickRep1->AddBand(BandType::PageFooter, QStringLiteral("PageFooterBand1"), 20);
    auto* pagina = rodape->Add<ReportSysData>(QStringLiteral("QRSysDataPagina"), 518, 2, 200, 15);
    pagina->SetData(SysDataKind::PageNumberOfTotal);
    pagina->SetText(QStringLiteral("Página "));
    pagina->SetAlignment(Qt::AlignRight);
    pagina->SetFont(ReportFont(QStringLiteral("Arial"), 8));

    QuickRep1->BeforePrint = [this](Report&, bool&) {
        m_primeiroLocal = true;
        m_subTotal = 0;
        CdsLinhas->First();
    };
}

void TQRFrm_DemoFinanceiro::pPreencheResumo()
{
    if (!CdsResumo->Active() || CdsResumo->IsEmpty())
        return;
    auto valor = [this](const char* campo) { return CdsResumo->FieldByName(QString::fromLatin1(campo))->AsFloat(); };
    m_lbFuncionarios->SetCaption(QStringLiteral("QTD. GERAL DE FUNCIONÁRIOS: ")
                                 + QString::number(CdsResumo->FieldByName(QStringLiteral("Qtde_Func"))->AsInteger()));
    m_lbServicos->SetCaption(QStringLiteral("Valor Serviços: ") + moeda(valor("Vlr_Servicos")));
    m_lbExames->SetCaption(QStringLiteral("Valor Exames: ") + moeda(valor("Vlr_Exames")));
    m_lbPedidos->SetCaption(QStringLiteral("Pedidos Vinculados: ") + moeda(valor("Vlr_Pedidos")));
    m_lbTaxa->SetCaption(QStringLiteral("Taxas Administrativas: ") + moeda(valor("Vlr_TxAdm")));
    m_lbBruto->SetCaption(QStringLiteral("Total Bruto: ") + moeda(valor("Vlr_Bruto")));
    const bool impostos = CdsResumo->FieldByName(QStringLiteral("Recibo"))->AsInteger() == 1;
    for (ReportLabel* l : std::as_const(m_impostos))
        l->SetEnabled(impostos);
    m_impostos[1]->SetCaption(QStringLiteral("Valor ISS: ") + moeda(valor("Vlr_ISS")));
    m_impostos[2]->SetCaption(QStringLiteral("Valor IR: ") + numero(valor("Vlr_IR")));
    m_impostos[3]->SetCaption(QStringLiteral("Valor P.C.C: ") + numero(valor("Vlr_PCC")));
    m_impostos[4]->SetCaption(QStringLiteral("Valor INSS: ") + moeda(valor("Vlr_INSS")));
    m_impostos[5]->SetCaption(QStringLiteral("Valor Liquido: ") + moeda(valor("Vlr_Liquido")));
}

void TQRFrm_DemoFinanceiro::pCarrega(remote::RemoteConnection* Conexao, const ParametrosDemoFinanceiro& p)
{
    CdsLinhas->Close();
    CdsResumo->Close();
    m_avisos.clear();
    WirePacket wLocais, wResumo;
    const DataPacket linhas = TDMComercialClient(Conexao)
                                  .fDemoFinanceiro(p.iID_Empresa, p.iID_Cliente, p.iID_Local, qint16(p.iTipo_Empresa),
                                                   data(p.dDta_Inicio), data(p.dDta_Cobranca), qint16(p.iPeriodo),
                                                   wLocais, wResumo)
                                  .decode();
    const DataPacket locais = wLocais.decode();
    DataPacket resumo = wResumo.decode();
    if (resumo.rows.empty())
        throw Exception(QStringLiteral("O servidor não devolveu o resumo do demonstrativo."));

    // The lines in print order: site by site, services, exams, orders.
    DataPacket impressao;
    impressao.fields = {FieldDef{"Ordem_Local", FieldType::Integer}, FieldDef{"Tipo_Local", FieldType::Integer},
                        FieldDef{"Nome_Local", FieldType::String, 100}, FieldDef{"Nro_Docto", FieldType::String, 15},
                        FieldDef{"Secao", FieldType::String, 1},        FieldDef{"ID_Pedido", FieldType::Integer},
                        FieldDef{"Parcela", FieldType::String, 10},     FieldDef{"Qtde", FieldType::Float},
                        FieldDef{"Descricao", FieldType::String, 100},  FieldDef{"Vlr_Unitario", FieldType::Float},
                        FieldDef{"Vlr_SubTotal", FieldType::Float}};
    auto campo = [](const DataPacket& d, const char* nome) { return d.fieldIndex(QString::fromLatin1(nome)); };
    const int lCli = campo(locais, "ID_Cliente"), lLoc = campo(locais, "ID_Local"), lTipo = campo(locais, "Tipo_Local"),
              lNome = campo(locais, "Nome_Local"), lDoc = campo(locais, "Nro_Docto");
    const int sSec = campo(linhas, "Secao"), sCli = campo(linhas, "ID_Cliente"), sLoc = campo(linhas, "ID_Local"),
              sTipo = campo(linhas, "Tipo_Local"), sPed = campo(linhas, "ID_Pedido"), sParc = campo(linhas, "Parcela"),
              sQtde = campo(linhas, "Qtde"), sDsc = campo(linhas, "Descricao"), sUnit = campo(linhas, "Vlr_Unitario"),
              sSub = campo(linhas, "Vlr_SubTotal");
    for (int i = 0; i < int(locais.rows.size()); ++i) {
        const Row& l = locais.rows[size_t(i)];
        for (const char* s : {"S", "E", "P"}) {
            const QString secao = QString::fromLatin1(s);
            for (const Row& r : linhas.rows) {
                if (r[sSec].toString() != secao || r[sCli].toInt() != l[lCli].toInt()
                    || r[sLoc].toInt() != l[lLoc].toInt()
                    || (secao != QLatin1String("P") && r[sTipo].toInt() != l[lTipo].toInt()))
                    continue;
                impressao.rows.push_back({i, l[lTipo], l[lNome], l[lDoc], secao, r[sPed], r[sParc], r[sQtde], r[sDsc],
                                          r[sUnit], r[sSub]});
            }
        }
    }
    CdsLinhas->SetData(impressao);
    CdsResumo->SetData(std::move(resumo));
    m_avisos = CdsResumo->FieldByName(QStringLiteral("Avisos"))->AsString().split(u'\n', Qt::SkipEmptyParts);

    const QString periodo = data(p.dDta_Inicio) + QStringLiteral(" à ") + data(p.dDta_Cobranca);
    QRLbTitulo->SetCaption(QStringLiteral("DEMONSTRATIVO FINANCEIRO - ") + periodo);
    if (!locais.rows.empty()) {
        QRLbNome_Cliente->SetCaption(locais.rows[0][lNome].toString());
        QRLbCNPJ_Cliente->SetCaption(documento(locais.rows[0][lDoc].toString()));
    } else {
        QRLbNome_Cliente->SetCaption(QString());
        QRLbCNPJ_Cliente->SetCaption(QString());
    }
}

} // namespace vemo::commercial

#include "moc_UQR_DemoFinanceiro.cpp"
