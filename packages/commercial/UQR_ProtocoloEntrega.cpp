/*
 * Prints a delivery protocol for one service order as two identical copies side by side on a
 * landscape page. The constructor builds the bands once and lays both copies into them, keeping
 * the value labels of each in Vias. When printing starts, the order's rows go into CdsOS and the
 * company's row into CdsEmpresa, which fills the letterheads. The band handlers then read the
 * current row of CdsOS and write the same captions to both copies, so a value added to the layout
 * needs its label in Via and a line in a handler.
 */
#include "UQR_ProtocoloEntrega.h"

#include "UPedidosImpressaoRegras.h"

#include "packages/support/UFichaClinica.h"
#include "packages/support/UFuncoes_Packs.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/report/Band.h"
#include "platform/report/Report.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportShape.h"
#include "platform/report/ReportSysData.h"
#include "platform/ui/TagHint.h"

namespace vemo::packs {

namespace {

// Width of a copy and where the second one starts (landscape A4 between margins of 10 mm).
constexpr double kVia = 505;
// The first copy spans 0 to 505, so a gutter of 37 is left before the second, which ends at 542 +
// 505 = 1047. Changing either width moves that right edge.
constexpr double kSegunda = 542;

} // namespace

// Creates the datasets before the report, since the report is built on CdsOS, and then runs the
// same layout code twice with a different x offset. Data labels get no text here; the BeforePrint
// handlers fill them once rows are loaded.
TQRFrm_ProtocoloEntregaDoc::TQRFrm_ProtocoloEntregaDoc()
{
    setObjectName(QStringLiteral("QRFrm_ProtocoloEntregaDoc"));
    const QString sTitulo = QStringLiteral("Vemo® q5 - Protocolo de Entrega de Documento");
    CdsOS = fNovoCdsFicha(this, "CdsOS");
    CdsEmpresa = fNovoCdsFicha(this, "CdsEmpresa");
    QuickRep1 = fNovoRelatorioComercial(this, sTitulo, CdsOS);
    QuickRep1->Page().orientation = QPageLayout::Landscape;
    // The cancel flag is ignored, so a failed load stops the report by exception and not through
    // this flag.
    QuickRep1->BeforePrint = [this](Report& r, bool&) { QuickRep1BeforePrint(r); };

    const QFont cap = fFonteDocumento(8, true);
    const QFont val = fFonteDocumento(8);
    Band* cab = QuickRep1->AddBand(BandType::PageHeader, QStringLiteral("PageHeaderBand1"), 110);
    QRGroup1 = QuickRep1->AddGroup(QStringLiteral("QRGroup1"), QString(), 236);
    // A constant key never changes between rows, so the whole order stays in one group: one
    // heading block before the items and one OBS block after them.
    QRGroup1->KeyFunction = [] { return QVariant(0); };
    QRGroup1->BeforePrint = [this](Band&, bool&) { QRGroup1BeforePrint(); };
    Band* detalhe = QuickRep1->AddBand(BandType::Detail, QStringLiteral("DetailBand1"), 16);
    detalhe->BeforePrint = [this](Band&, bool&) { DetailBand1BeforePrint(); };
    Band* obs = QRGroup1->AddFooter(QStringLiteral("QRGroupFooter1"), 70);
    Band* rodape = QuickRep1->AddBand(BandType::PageFooter, QStringLiteral("PageFooterBand1"), 130);

    for (int v = 0; v < 2; ++v) {
        Via& via = Vias[v];
        const double x = v == 0 ? 0 : kSegunda;
        const QString s = v == 0 ? QString() : QStringLiteral("2");
        // Labels of the second copy get the suffix "2", for example QRLbQtde and QRLbQtde2, which
        // keeps object names distinct within the shared bands.
        const auto nome = [&s](const char* n) { return QString::fromLatin1(n) + s; };
        via.Cabecalho = fCriaTimbre(cab, rodape, x, kVia, s);
        via.Cabecalho.Contato->SetTop(96);
        fRotulo(cab, QString(), x + 140, 88, 50, QStringLiteral("Emissão:"), cap);
        auto* emissao = cab->Add<ReportSysData>(nome("QRSysDataEmissao"), x + 190, 88, 130, 16);
        emissao->SetData(SysDataKind::DateTime);
        emissao->SetFont(val);
        fRotulo(cab, QString(), x + 330, 88, 60, QStringLiteral("Nº da OS:"), cap);
        via.QRLbNroOS = fRotulo(cab, nome("QRLbNroOS"), x + 390, 88, 115, {}, val);
        fLinha(cab, x, 106, kVia);

        fRotulo(QRGroup1, QString(), x, 4, kVia, QStringLiteral("PROTOCOLO DE ENTREGA DE DOCUMENTO"),
                fFonteDocumento(12, true), Qt::AlignHCenter)
            ->SetHeight(20);
        fRotulo(QRGroup1, QString(), x, 30, 40, QStringLiteral("Cliente:"), cap);
        via.QRLbNome_Cliente = fRotulo(QRGroup1, nome("QRLbNome_Cliente"), x + 44, 30, kVia - 44, {}, val);
        fRotulo(QRGroup1, QString(), x, 48, 36, QStringLiteral("CNPJ:"), cap);
        via.QRLbCnpj = fRotulo(QRGroup1, nome("QRLbCnpj"), x + 36, 48, 150, {}, val);
        fRotulo(QRGroup1, QString(), x + 200, 48, 52, QStringLiteral("Fantasia:"), cap);
        via.QRLbFantasia = fRotulo(QRGroup1, nome("QRLbFantasia"), x + 252, 48, kVia - 252, {}, val);
        // The place of service, in the copy's narrower column.
        const QFont f = val;
        // Places a bold caption and, directly after it, the value label, which is returned for
        // filling later. For Número in the second copy the caption starts at 542 + 370 = 912 and
        // the value at 912 + 48 = 960; its width of 87 ends at 1047, the copy's right edge.
        const auto par = [&](const char* c, const char* n, double dx, double y, double wc, double w) {
            fRotulo(QRGroup1, QString(), x + dx, y, wc, QString::fromUtf8(c), cap);
            return fRotulo(QRGroup1, nome(n), x + dx + wc, y, w, {}, f);
        };
        fRotulo(QRGroup1, QString(), x, 72, 300, QStringLiteral("Local da Prestação do Serviço"), fFonteDocumento(9, true));
        via.Local.Nome = par("Nome:", "QRLbNome_Local", 0, 90, 40, kVia - 40);
        via.Local.Cnpj = par("CNPJ:", "QRLbCNPJLocal", 0, 108, 36, 150);
        via.Local.Fantasia = par("Fantasia:", "QRLbFantasiaLocal", 200, 108, 52, kVia - 252);
        via.Local.Endereco = par("Endereço:", "QRLbEndereco", 0, 126, 56, 300);
        via.Local.Numero = par("Número:", "QRLbNumero", 370, 126, 48, 87);
        via.Local.Complemento = par("Complemento:", "QRLbComplemento", 0, 144, 76, 200);
        via.Local.Bairro = par("Bairro:", "QRLbBairro", 290, 144, 40, 175);
        via.Local.Cidade = par("Cidade:", "QRLbCidade", 0, 162, 44, 250);
        via.Local.UF = par("UF:", "QRLbUF", 300, 162, 22, 40);
        via.Local.CEP = par("CEP:", "QRLbCEP", 370, 162, 30, 105);
        fLinha(QRGroup1, x, 196, kVia);
        fRotulo(QRGroup1, QString(), x, 202, 70, QStringLiteral("Pedido"), cap);
        fRotulo(QRGroup1, QString(), x + 74, 202, 360, QStringLiteral("Descrição do Produto ou Serviço"), cap);
        fRotulo(QRGroup1, QString(), x + 440, 202, 65, QStringLiteral("Qtde."), cap, Qt::AlignRight);
        fLinha(QRGroup1, x, 222, kVia);

        via.QRLbPedCliOrig = fRotulo(detalhe, nome("QRLbPedCliOrig"), x, 0, 70, {}, val);
        via.QRLbDscProd = fRotulo(detalhe, nome("QRLbDscProd"), x + 74, 0, 360, {}, val);
        via.QRLbQtde = fRotulo(detalhe, nome("QRLbQtde"), x + 440, 0, 65, {}, val, Qt::AlignRight);

        // These lines carry no data label: the space after OBS: stays blank on the printed sheet.
        fLinha(obs, x, 4, kVia);
        fRotulo(obs, QString(), x, 8, 40, QStringLiteral("OBS:"), cap);
        fLinha(obs, x, 40, kVia);
        fLinha(obs, x, 64, kVia);

        via.QRlbDtaEntrega = fRotulo(rodape, v == 0 ? QStringLiteral("QRlbDtaEntrega") : QStringLiteral("QRlbDtaEntrega2"),
                                     x, 20, kVia, fTextoDataEntrega({}), val);
        // Two signature columns of 243 with a gap of 19: the second starts at 262 and ends at 505,
        // exactly the width of a copy.
        const struct {
            const char* titulo;
            double dx;
        } assinaturas[] = {{"Responsável pelo Recebimento - Nome legível", 0},
                           {"Responsável pela Entrega - Nome legível", 262}};
        for (const auto& a : assinaturas) {
            fLinha(rodape, x + a.dx, 62, 243);
            fRotulo(rodape, QString(), x + a.dx, 64, 243, QString::fromUtf8(a.titulo), fFonteDocumento(7), Qt::AlignHCenter);
            fRotulo(rodape, QString(), x + a.dx, 80, 120, QStringLiteral("RG:"), fFonteDocumento(7));
            fRotulo(rodape, QString(), x + a.dx + 122, 80, 120, QStringLiteral("Função:"), fFonteDocumento(7));
        }
        fLinha(rodape, x, 94, kVia);
        // Starting at the copy's width less 200 makes the page number end flush with its right
        // edge.
        pCriaNroPagina(rodape, x + kVia - 200, 112, 200)->setObjectName(nome("QRSysDataNro_Pagina"));
    }
}

// Loads the data through pCarregaDados before any band handler needs it. The order of the steps
// matters: parameters are checked before a query runs, and the items before the company is
// fetched.
void TQRFrm_ProtocoloEntregaDoc::QuickRep1BeforePrint(Report& r)
{
    pCarregaDados(r, CdsOS, [this] {
        // Expects two whole numbers in the form's hint, the company first and the order second.
        // They are passed to the queries as named parameters, not joined into the SQL text.
        const std::optional<QList<qint64>> p = fParametrosInteiros(Hint(this), 2);
        if (!p)
            throw Exception(QStringLiteral("Parâmetros do relatório inválidos."));
        // Dta_Entrega is asked for here because the group heading reads it for the delivery date
        // text.
        DM1->pRetornaDataSetServer(CdsOS, fSQLItensOS(QStringLiteral("OS.Dta_Entrega"), {}, QStringLiteral("OSI.ID_Item")),
                                   {{QStringLiteral("ID_Empresa"), (*p)[0]}, {QStringLiteral("ID_OS"), (*p)[1]}});
        pExigeItensOS(CdsOS);
        DM1->pRetornaDataSetServer(CdsEmpresa, kSQLEmpresaFicha, {{QStringLiteral("ID_Empresa"), (*p)[0]}});
        // With no company row the letterheads are left unfilled and the report still goes on.
        if (!CdsEmpresa->IsEmpty()) {
            for (const Via& v : Vias)
                pPreencheTimbre(v.Cabecalho, int((*p)[0]), CdsEmpresa);
        }
    });
}

// Fills the data that is the same for the whole order, taken from the row that is current when the
// group opens. It also sets labels outside its own band: the order number in the page header and
// the delivery date in the page footer.
void TQRFrm_ProtocoloEntregaDoc::QRGroup1BeforePrint()
{
    ClientDataSet* c = CdsOS;
    for (const Via& v : Vias) {
        v.QRLbNome_Cliente->SetCaption(fValorFicha(c, QStringLiteral("Nome_Cliente")));
        v.QRLbCnpj->SetCaption(fMascaraFicha(fValorFicha(c, QStringLiteral("CNPJ")), kMascaraCNPJ));
        v.QRLbFantasia->SetCaption(fValorFicha(c, QStringLiteral("Fantasia")));
        pPreencheLocal(v.Local, c, kMascaraCNPJ);
        // Pads the order number with zeros to seven digits, so 1234 prints as 0001234. Longer
        // numbers are not cut, and text that is not a number converts to 0 and prints as 0000000.
        v.QRLbNroOS->SetCaption(QStringLiteral("%1").arg(fValorFicha(c, QStringLiteral("ID_OS")).toLongLong(), 7, 10,
                                                           QLatin1Char('0')));
        v.QRlbDtaEntrega->SetCaption(fTextoDataEntrega(fDataFicha(c, QStringLiteral("Dta_Entrega"))));
    }
}

// Runs for each item row and overwrites the captions set for the previous one. Both copies share
// this band, so one pass over CdsOS prints the item in both.
void TQRFrm_ProtocoloEntregaDoc::DetailBand1BeforePrint()
{
    ClientDataSet* c = CdsOS;
    for (const Via& v : Vias) {
        v.QRLbQtde->SetCaption(fValorFicha(c, QStringLiteral("Qtde")));
        v.QRLbDscProd->SetCaption(fValorFicha(c, QStringLiteral("SERVICO")));
        v.QRLbPedCliOrig->SetCaption(fValorFicha(c, QStringLiteral("ID_PedidoOrig")));
    }
}

VEMO_REGISTER_CLASS(TQRFrm_ProtocoloEntregaDoc);

} // namespace vemo::packs

#include "moc_UQR_ProtocoloEntrega.cpp"
