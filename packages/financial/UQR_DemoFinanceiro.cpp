/*
 * Prints a billing statement for one client: the constructor lays out the bands once and hangs
 * handlers on them, and the data arrive only when the report is about to print.
 * QuickRep1BeforePrint then has pCarrega read the parameters from the form's Hint, make one server
 * call, and rearrange the lines by site and section into CdsLinhas, with the totals in CdsResumo.
 * While the report walks CdsLinhas, the handlers turn the current row into captions.
 * m_primeiroLocal and m_subTotal carry state from band to band, so they are reset before the load.
 * A failed load sets m_bFalhou, which blocks later runs of the same form.
 */
#include "UQR_DemoFinanceiro.h"

#include "UPacotesFinanceiros.h"

#include "packages/support/UFichaClinica.h"

#include "core/UDM1.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/data/Format.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/remote/ServerProxy.h"
#include "platform/report/Band.h"
#include "platform/report/Report.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportShape.h"
#include "platform/report/ReportSysData.h"
#include "platform/ui/TagHint.h"

namespace vemo::packs {

namespace {

// Width shared by the bands. The right-hand columns end on it through fixed offsets, such as 610 +
// 108 = 718 for the line totals and 400 + 318 = 718 for the taxes, so changing it means moving
// those as well.
constexpr double kLargura = 718;

// The older statement's method of the server's commercial module.
class TDMDemoFinanceiroClient : public remote::ServerProxy {
public:
    explicit TDMDemoFinanceiroClient(remote::RemoteConnection* c) : ServerProxy(c, QStringLiteral("TDMComercial")) {}
    // The returned packet holds the lines; the sites and the summary come back through dLocais and
    // dResumo. std::tie passes references to them, so the caller's own variables are filled, and
    // both must outlive the call.
    remote::WirePacket fDemoFinanceiroAnterior(qint32 iID_Empresa, qint32 iID_Cliente, qint32 iID_Local,
                                               qint16 iTipo_Empresa, const QString& sDta_Inicio,
                                               const QString& sDta_Cobranca, qint16 iPeriodo,
                                               remote::WirePacket& dLocais, remote::WirePacket& dResumo)
    {
        return callOut<remote::WirePacket>("fDemoFinanceiroAnterior", std::tie(dLocais, dResumo), iID_Empresa,
                                           iID_Cliente, iID_Local, iTipo_Empresa, sDta_Inicio, sDta_Cobranca,
                                           iPeriodo);
    }
};

// A CNPJ with its literals; any other document as stored.
QString documento(const QString& s)
{
    // Trimming comes first because the length decides: exactly 14 characters take the mask, while
    // an 11-digit number or an empty value comes back trimmed and otherwise unchanged.
    const QString d = s.trimmed();
    return d.size() == 14 ? fMascaraFicha(d, kMascaraCNPJ) : d;
}

QString rotuloLocal(int tipo)
{
    // Only 0 and 2 have a label of their own; 1 and every other value share the default.
    switch (tipo) {
    case 0:
        return QStringLiteral("Sede:");
    case 2:
        return QStringLiteral("Filial:");
    default:
        return QStringLiteral("Sublocação:");
    }
}

} // namespace

// Lays out the report while there are no data yet, so the labels created with an empty caption
// wait for pCarrega or a band handler. The handlers copy the label pointers ([=]) because they run
// after the constructor's locals are gone; a capture by reference would dangle.
TQRFrm_DemoFinanceiro::TQRFrm_DemoFinanceiro()
{
    setObjectName(QStringLiteral("QRFrm_DemoFinanceiro"));
    const QString sTitulo = QStringLiteral("Vemo® q5 - Demonstrativo Financeiro");
    SetCaption(sTitulo);
    CdsLinhas = fNovoCdsFicha(this, "CdsLinhas");
    CdsResumo = fNovoCdsFicha(this, "CdsResumo");
    CdsEmpresa = fNovoCdsFicha(this, "CdsEmpresa");

    QuickRep1 = fNovoRelatorioFicha(this, sTitulo, CdsLinhas);
    QuickRep1->PreviewOptions().maximized = true;
    QuickRep1->BeforePrint = [this](Report& r, bool& imprime) { QuickRep1BeforePrint(r, imprime); };

    Band* cab = QuickRep1->AddBand(BandType::PageHeader, QStringLiteral("PageHeaderBand1"), 84);
    imgLogo = cab->Add<ReportImage>(QStringLiteral("imgLogo"), 0, 0, 130, 76);
    imgLogo->SetStretch(true);
    imgLogo->SetKeepAspect(true);
    QRLbTitulo1 = fRotuloFinanceiro(cab, QStringLiteral("QRLbTitulo1"), 140, 18, 420,
                                    QStringLiteral("Demonstrativo Financeiro"), fFonteFinanceiro(14, true));
    QRLbTitulo1->SetHeight(24);
    QRLbTitulo2 = fRotuloFinanceiro(cab, QStringLiteral("QRLbTitulo2"), 140, 46, 420, {}, fFonteFinanceiro(10, true));
    fRotuloFinanceiro(cab, QStringLiteral("QRLbEmitido"), 560, 0, 60, QStringLiteral("Emitido em:"), fFonteFinanceiro(8));
    auto* quando = cab->Add<ReportSysData>(QStringLiteral("QRSysDataEmissao"), 620, 0, 98, 16);
    quando->SetData(SysDataKind::DateTime);
    quando->SetFont(fFonteFinanceiro(8));
    cab->Add<ReportShape>(QString(), 0, 80, kLargura, 2)->SetShape(ShapeType::HorLine);

    Band* titulo = QuickRep1->AddBand(BandType::Title, QStringLiteral("TitleBand1"), 40);
    fRotuloFinanceiro(titulo, QStringLiteral("QRLbTitEmpresa"), 0, 2, 60, QStringLiteral("Empresa:"),
                      fFonteFinanceiro(8, true));
    QRLbNome_Cliente = fRotuloFinanceiro(titulo, QStringLiteral("QRLbNome_Cliente"), 62, 2, 650, {}, fFonteFinanceiro(8));
    fRotuloFinanceiro(titulo, QStringLiteral("QRLbTitCNPJ"), 0, 20, 60, QStringLiteral("CNPJ:"), fFonteFinanceiro(8, true));
    QRLbCNPJ_Cliente = fRotuloFinanceiro(titulo, QStringLiteral("QRLbCNPJ_Cliente"), 62, 20, 300, {}, fFonteFinanceiro(8));

    // One group per site: the first is named under the title.
    GroupBand* grpLocal = QuickRep1->AddGroup(QStringLiteral("QRGroupLocal"), QString(), 24);
    // Groups on the position pCarrega gave the site, not on its name, so two sites with the same
    // name still get separate headings.
    grpLocal->KeyFunction = [this] { return CdsLinhas->FieldByName(QStringLiteral("Ordem_Local"))->Value(); };
    auto* tipoLocal = fRotuloFinanceiro(grpLocal, QStringLiteral("QRLbLocal"), 0, 4, 80, {}, fFonteFinanceiro(9, true));
    auto* nomeLocal = fRotuloFinanceiro(grpLocal, QStringLiteral("QRLbNome_Local"), 82, 4, 420, {}, fFonteFinanceiro(9, true));
    auto* cnpjLocal = fRotuloFinanceiro(grpLocal, QStringLiteral("QRLbCNPJ_Local"), 510, 4, 208, {}, fFonteFinanceiro(9));
    grpLocal->BeforePrint = [=, this](Band& b, bool&) {
        tipoLocal->SetCaption(rotuloLocal(CdsLinhas->FieldByName(QStringLiteral("Tipo_Local"))->AsInteger()));
        nomeLocal->SetCaption(CdsLinhas->FieldByName(QStringLiteral("Nome_Local"))->AsString());
        cnpjLocal->SetCaption(QStringLiteral("CNPJ: ")
                              + documento(CdsLinhas->FieldByName(QStringLiteral("Nro_Docto"))->AsString()));
        // The first site group of a run collapses to zero height instead of being suppressed, and
        // the next ones get the full 24. The flag is cleared here and raised again only by
        // QuickRep1BeforePrint, so the order of the two lines matters.
        b.SetHeight(m_primeiroLocal ? 0 : 24);
        m_primeiroLocal = false;
    };

    // One group per section of the site (services, exams), with its columns
    // and its total.
    GroupBand* grpSecao = QuickRep1->AddGroup(QStringLiteral("QRGroupSecao"), QString(), 42);
    // The site is part of the key because neighbouring sites can meet on the same section: going
    // from "0/E" to "1/E" is a change, while "E" to "E" alone would not be.
    grpSecao->KeyFunction = [this] {
        return QVariant(CdsLinhas->FieldByName(QStringLiteral("Ordem_Local"))->AsString() + u'/'
                        + CdsLinhas->FieldByName(QStringLiteral("Secao"))->AsString());
    };
    auto* secao = fRotuloFinanceiro(grpSecao, QStringLiteral("QRLbSecao"), 0, 4, 400, {}, fFonteFinanceiro(10, true));
    const QFont negrito = fFonteFinanceiro(8, true);
    fRotuloFinanceiro(grpSecao, QStringLiteral("QRLbTitQtde"), 0, 24, 60, QStringLiteral("Qtde."), negrito, Qt::AlignRight);
    fRotuloFinanceiro(grpSecao, QStringLiteral("QRLbTitDescricao"), 80, 24, 410, QStringLiteral("Descrição"), negrito);
    fRotuloFinanceiro(grpSecao, QStringLiteral("QRLbTitUnitario"), 500, 24, 100, QStringLiteral("Vlr. Unitário"), negrito,
                      Qt::AlignRight);
    fRotuloFinanceiro(grpSecao, QStringLiteral("QRLbTitTotal"), 610, 24, 108, QStringLiteral("Vlr. Total"), negrito,
                      Qt::AlignRight);
    // Runs as a section opens, before its lines, which makes it the place to start the running
    // total again; without the reset the second section's total would include the first. Any
    // section code other than "S" is titled as exams.
    grpSecao->BeforePrint = [=, this](Band&, bool&) {
        secao->SetCaption(CdsLinhas->FieldByName(QStringLiteral("Secao"))->AsString() == QLatin1String("S")
                              ? QStringLiteral("Serviços")
                              : QStringLiteral("Exames"));
        m_subTotal = 0;
    };
    Band* totalSecao = grpSecao->AddFooter(QStringLiteral("QRBandSecaoT"), 26);
    auto* lbTotal = fRotuloFinanceiro(totalSecao, QStringLiteral("QRLbTotalSecao"), 418, 4, 300, {},
                                      fFonteFinanceiro(9, true), Qt::AlignRight);
    // Reads what the detail handler has added up since the section heading, so it must print after
    // the section's last line.
    totalSecao->BeforePrint = [=, this](Band&, bool&) {
        lbTotal->SetCaption(QStringLiteral("TOTAL: ") + fMoedaFinanceiro(m_subTotal));
    };

    Band* detalhe = QuickRep1->AddBand(BandType::Detail, QStringLiteral("QRSubDetailLinhas"), 17);
    const QFont normal = fFonteFinanceiro(8);
    auto* qtde = fRotuloFinanceiro(detalhe, QStringLiteral("QRLbQtde"), 0, 0, 60, {}, normal, Qt::AlignRight);
    auto* descricao = fRotuloFinanceiro(detalhe, QStringLiteral("QRLbDescricao"), 80, 0, 410, {}, normal);
    auto* unitario = fRotuloFinanceiro(detalhe, QStringLiteral("QRLbVlr_Unitario"), 500, 0, 100, {}, normal, Qt::AlignRight);
    auto* subtotal = fRotuloFinanceiro(detalhe, QStringLiteral("QRLbVlr_SubTotal"), 610, 0, 108, {}, normal, Qt::AlignRight);
    detalhe->BeforePrint = [=, this](Band&, bool& imprime) {
        // With no rows there is no current record to read, so the detail line is suppressed and
        // nothing is added to the total.
        if (!CdsLinhas->Active() || CdsLinhas->IsEmpty()) {
            imprime = false;
            return;
        }
        qtde->SetCaption(QString::number(CdsLinhas->FieldByName(QStringLiteral("Qtde"))->AsInteger()));
        descricao->SetCaption(CdsLinhas->FieldByName(QStringLiteral("Descricao"))->AsString());
        unitario->SetCaption(fMoedaFinanceiro(CdsLinhas->FieldByName(QStringLiteral("Vlr_Unitario"))->AsFloat()));
        const double v = CdsLinhas->FieldByName(QStringLiteral("Vlr_SubTotal"))->AsFloat();
        subtotal->SetCaption(fMoedaFinanceiro(v));
        // Adds the field's value, not the formatted caption, so the total does not build up the
        // rounding of the printed amounts. Lines of 30.00 and 12.50 leave 42.50 for the section
        // footer.
        m_subTotal += v;
    };

    Band* resumo = QuickRep1->AddBand(BandType::Summary, QStringLiteral("SummaryBand1"), 200);
    resumo->Add<ReportShape>(QString(), 0, 4, kLargura, 2)->SetShape(ShapeType::HorLine);
    fRotuloFinanceiro(resumo, QStringLiteral("QRLbTotalGeral"), 0, 10, 300, QStringLiteral("TOTAL GERAL"),
                      fFonteFinanceiro(10, true));
    QRLbVlr_ServicosT = fRotuloFinanceiro(resumo, QStringLiteral("QRLbVlr_ServicosT"), 0, 34, 340,
                                          QStringLiteral("Valor Serviços:"), fFonteFinanceiro(9));
    QRLbVlr_ExamesT = fRotuloFinanceiro(resumo, QStringLiteral("QRLbVlr_ExamesT"), 0, 54, 340, {}, fFonteFinanceiro(9));
    QRLbVlr_TxAdm = fRotuloFinanceiro(resumo, QStringLiteral("QRLbVlr_TxAdm"), 0, 74, 340, {}, fFonteFinanceiro(9));
    QRLbVlr_Bruto = fRotuloFinanceiro(resumo, QStringLiteral("QRLbVlr_Bruto"), 0, 98, 340, {}, fFonteFinanceiro(10, true));
    // The heading goes in first and takes index 0, which puts the five amounts at 1 to 5.
    // pPreencheResumo addresses them by those numbers, so the order here and there must change
    // together.
    m_impostos << fRotuloFinanceiro(resumo, QStringLiteral("QRLbImpostos"), 400, 34, 318, QStringLiteral("IMPOSTOS"),
                                    fFonteFinanceiro(10, true));
    const char* nomes[] = {"QRLbVlr_ISS", "QRLbVlr_IR", "QRLbVlr_PCC", "QRLbVlr_INSS", "QRLbVlr_Liquido"};
    // Rows are 20 apart from 56 down, giving 56, 76, 96 and 116; the last, the net value, gets 8
    // more and lands on 144 rather than 136, in larger bold type to stand apart from the taxes.
    for (int i = 0; i < 5; ++i)
        m_impostos << fRotuloFinanceiro(resumo, QString::fromLatin1(nomes[i]), 400, 56 + 20 * i + (i == 4 ? 8 : 0), 318,
                                        {}, fFonteFinanceiro(i == 4 ? 10 : 9, i == 4));
    // The summary captions are filled only when this band is reached, by which time CdsResumo has
    // been loaded.
    resumo->BeforePrint = [this](Band&, bool&) { pPreencheResumo(); };

    Band* rodape = QuickRep1->AddBand(BandType::PageFooter, QStringLiteral("PageFooterBand1"), 20);
    pCriaNroPagina(rodape, kLargura - 200, 2, 200);
}

void TQRFrm_DemoFinanceiro::FormClose()
{
    // Deletes the data module only if it is a direct child of this form; one owned elsewhere is
    // not found. When there is none, findChild gives null and the delete does nothing.
    delete findChild<TDM1*>(QString(), Qt::FindDirectChildrenOnly);
}

// Loads the data and decides whether the report may go on. After one failure it refuses at once,
// without asking the server again.
void TQRFrm_DemoFinanceiro::QuickRep1BeforePrint(Report& r, bool& bImprime)
{
    if (m_bFalhou) {
        bImprime = false;
        return;
    }
    // Both values may be left over from an earlier run of the same form, such as a preview
    // followed by printing, so they are set back before any band prints.
    m_primeiroLocal = true;
    m_subTotal = 0;
    // Starts as true, drops to false when the load begins and returns to true only after pCarrega
    // has finished. An exception inside pCarrega therefore leaves it false, while a load callback
    // that is not run at all does not count as a failure.
    bool carregou = true;
    pCarregaDados(r, CdsLinhas, [this, &carregou] {
        carregou = false;
        pCarrega();
        carregou = true;
    });
    if (!carregou) {
        // A statement with part of its data would be handed to the client as
        // if it were whole.
        m_bFalhou = true;
        // pCarrega may have filled these before a later step threw, for instance while reading the
        // logo, so both are closed and no half-loaded rows stay behind.
        CdsLinhas->Close();
        CdsResumo->Close();
        bImprime = false;
        return;
    }
    if (CdsLinhas->Active())
        CdsLinhas->First();
}

// Checks every parameter and the summary before it touches the datasets. It reports trouble by
// throwing, which QuickRep1BeforePrint notices through its flag.
void TQRFrm_DemoFinanceiro::pCarrega()
{
    const QString sHint = Hint(this);
    // value() gives an empty string for a part that is absent, so a Hint that is too short ends as
    // an invalid date or number in the check below instead of an index out of range.
    const QStringList partes = sHint.split(u';');
    const std::optional<QList<qint64>> ids = fParametrosInteiros(sHint, 4);
    const QDate inicio = QDate::fromString(partes.value(4).trimmed(), QStringLiteral("dd/MM/yyyy"));
    const QDate fim = QDate::fromString(partes.value(5).trimmed(), QStringLiteral("dd/MM/yyyy"));
    bool periodoOk = false;
    const int periodo = partes.value(6).trimmed().toInt(&periodoOk);
    if (!ids || !inicio.isValid() || !fim.isValid() || !periodoOk)
        throw Exception(QStringLiteral("Parâmetros do relatório inválidos."));
    // The dates are written out again from the parsed values, so the title and the server call use
    // the same normalised text whatever spaces the Hint had around them.
    const QString sInicio = inicio.toString(QStringLiteral("dd/MM/yyyy"));
    const QString sFim = fim.toString(QStringLiteral("dd/MM/yyyy"));
    QRLbTitulo2->SetCaption(QStringLiteral("Período de Cobrança: ") + sInicio + QStringLiteral(" à ") + sFim);

    remote::WirePacket wLocais, wResumo;
    const DataPacket linhas = TDMDemoFinanceiroClient(DM1->SQLConn)
                                  .fDemoFinanceiroAnterior(qint32((*ids)[0]), qint32((*ids)[1]), qint32((*ids)[2]),
                                                           qint16((*ids)[3]), sInicio, sFim, qint16(periodo), wLocais,
                                                           wResumo)
                                  .decode();
    // Decoded only after the call above, which is what fills wLocais and wResumo.
    const DataPacket locais = wLocais.decode();
    DataPacket resumo = wResumo.decode();
    // The lines and sites may be empty, but without a summary row the closing totals could not be
    // printed, so this counts as a failed load.
    if (resumo.rows.empty())
        throw Exception(QStringLiteral("O servidor não devolveu o resumo do demonstrativo."));

    // The lines in print order: site by site, services then exams.
    DataPacket impressao;
    impressao.fields = {FieldDef{"Ordem_Local", FieldType::Integer}, FieldDef{"Tipo_Local", FieldType::Integer},
                        FieldDef{"Nome_Local", FieldType::String, 100}, FieldDef{"Nro_Docto", FieldType::String, 15},
                        FieldDef{"Secao", FieldType::String, 1},        FieldDef{"Qtde", FieldType::Integer},
                        FieldDef{"Descricao", FieldType::String, 100},  FieldDef{"Vlr_Unitario", FieldType::Float},
                        FieldDef{"Vlr_SubTotal", FieldType::Float}};
    // Column positions are looked up by name once per packet, so the nested loops below work with
    // plain indexes and do not depend on the server's column order.
    auto campo = [](const DataPacket& d, const char* nome) { return d.fieldIndex(QString::fromLatin1(nome)); };
    const int lCli = campo(locais, "ID_Cliente"), lLoc = campo(locais, "ID_Local"), lTipo = campo(locais, "Tipo_Local"),
              lNome = campo(locais, "Nome_Local"), lDoc = campo(locais, "Nro_Docto");
    const int sSec = campo(linhas, "Secao"), sCli = campo(linhas, "ID_Cliente"), sLoc = campo(linhas, "ID_Local"),
              sTipo = campo(linhas, "Tipo_Local"), sQtde = campo(linhas, "Qtde"), sDsc = campo(linhas, "Descricao"),
              sUnit = campo(linhas, "Vlr_Unitario"), sSub = campo(linhas, "Vlr_SubTotal");
    // Walks sites, then sections, then all the lines, so the print order comes from the loops and
    // lines of one section keep the server's order. If site 0 has two services and one exam and
    // site 1 one exam, the rows come out as 0/S, 0/S, 0/E, 1/E, which the report splits into two
    // sites and three sections.
    for (int i = 0; i < int(locais.rows.size()); ++i) {
        const Row& l = locais.rows[size_t(i)];
        for (const char* s : {"S", "E"}) {
            const QString secao = QString::fromLatin1(s);
            for (const Row& r : linhas.rows) {
                // A line belongs to a site only when client, site and type all agree, so the same
                // ID_Local under another client or type stays apart. A line that matches no site
                // is left out, and a site without lines adds no rows and so gets no heading.
                if (r[sSec].toString() != secao || r[sCli].toInt() != l[lCli].toInt()
                    || r[sLoc].toInt() != l[lLoc].toInt() || r[sTipo].toInt() != l[lTipo].toInt())
                    continue;
                // Values are placed by position and must follow the order of impressao.fields. The
                // site's data are repeated on each line because the group handlers read them from
                // the current row.
                impressao.rows.push_back(
                    {i, l[lTipo], l[lNome], l[lDoc], secao, r[sQtde], r[sDsc], r[sUnit], r[sSub]});
            }
        }
    }
    CdsLinhas->SetData(impressao);
    CdsResumo->SetData(std::move(resumo));
    // The first site returned supplies the name and document under the title; with no sites both
    // are blanked, so nothing remains from an earlier load.
    QRLbNome_Cliente->SetCaption(locais.rows.empty() ? QString() : locais.rows[0][lNome].toString());
    QRLbCNPJ_Cliente->SetCaption(locais.rows.empty() ? QString() : documento(locais.rows[0][lDoc].toString()));

    // The provider's logo, when the company keeps one.
    DM1->pRetornaDataSetServer(CdsEmpresa, kSQLEmpresaFicha, {{QStringLiteral("ID_Empresa"), (*ids)[0]}});
    // Still part of the load, so an exception here rejects the whole statement, whereas a company
    // that is not found merely leaves the image as it was.
    if (!CdsEmpresa->IsEmpty())
        pLogoPrestador(int((*ids)[0]), fValorFicha(CdsEmpresa, QStringLiteral("Logotipop")), imgLogo);
}

// Copies the single summary row into the closing band. The amounts are printed as the server
// computed them, not added up again from the lines.
void TQRFrm_DemoFinanceiro::pPreencheResumo()
{
    if (!CdsResumo->Active() || CdsResumo->IsEmpty())
        return;
    auto valor = [this](const char* campo) {
        return fMoedaFinanceiro(CdsResumo->FieldByName(QString::fromLatin1(campo))->AsFloat());
    };
    QRLbVlr_ServicosT->SetCaption(QStringLiteral("Valor Serviços: ") + valor("Vlr_Servicos"));
    QRLbVlr_ExamesT->SetCaption(QStringLiteral("Valor Exames: ") + valor("Vlr_Exames"));
    QRLbVlr_TxAdm->SetCaption(QStringLiteral("Taxas Administrativas: ") + valor("Vlr_TxAdm"));
    QRLbVlr_Bruto->SetCaption(QStringLiteral("Total Bruto: ") + valor("Vlr_Bruto"));
    // The tax block, heading and net value included, shows only when Recibo is 1. The captions are
    // set in either case, and the labels are switched both ways so that an earlier run leaves no
    // trace.
    const bool impostos = CdsResumo->FieldByName(QStringLiteral("Recibo"))->AsInteger() == 1;
    for (ReportLabel* l : std::as_const(m_impostos))
        l->SetEnabled(impostos);
    m_impostos[1]->SetCaption(QStringLiteral("Valor ISS: ") + valor("Vlr_ISS"));
    m_impostos[2]->SetCaption(QStringLiteral("Valor IR: ") + valor("Vlr_IR"));
    m_impostos[3]->SetCaption(QStringLiteral("Valor P.C.C: ") + valor("Vlr_PCC"));
    m_impostos[4]->SetCaption(QStringLiteral("Valor INSS: ") + valor("Vlr_INSS"));
    m_impostos[5]->SetCaption(QStringLiteral("Valor Liquido: ") + valor("Vlr_Liquido"));
}

VEMO_REGISTER_CLASS(TQRFrm_DemoFinanceiro);

} // namespace vemo::packs

#include "moc_UQR_DemoFinanceiro.cpp"
