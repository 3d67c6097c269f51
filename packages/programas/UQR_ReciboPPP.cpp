/*
 * Lays out the delivery receipt and fills it while it prints. The constructor creates the data
 * sets, a hidden text editor, the report and its bands, and hooks two handlers. The report's
 * handler reads three ids from the form's hint, loads the employee with the client and then the
 * provider, and fills the letterhead. The detail band's handler composes the receipt's text from
 * the loaded row. Both work on the same data set members, so the load has to be done before the
 * detail band prints.
 */
#include "UQR_ReciboPPP.h"

#include "UPPPRegras.h"

#include "packages/support/UFichaClinica.h"
#include "packages/support/UFuncoes_Packs.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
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

// The employee and the client, bound as :ID_Funcionario and :ID_Cliente.
const char* const kSQLReciboPPP =
    "SELECT F.ID_Pessoa AS ID_FUNCIONARIO, F.Nome AS NOME_FUNCIONARIO, F.Nro_Docto AS CPF,"
    " C.ID_Pessoa AS ID_CLIENTE, C.Nome AS NOME_CLIENTE, C.Nro_Docto AS CNPJ"
    " FROM Pessoas F CROSS JOIN Pessoas C"
    " WHERE F.ID_Pessoa = :ID_Funcionario AND C.ID_Pessoa = :ID_Cliente";

// Width the bands are laid out against. Some controls derive their size from it, while the
// letterhead's literals add up to it (140 + 578 = 718), so a change here means revisiting those
// too.
constexpr double kLarguraRecibo = 718;

QFont fonteRecibo(double pontos, bool negrito = false)
{
    return ReportFont(QStringLiteral("Arial"), pontos, negrito ? fsBold : 0);
}

// Puts a label of fixed height 16 on the band and returns it, so that a caller with a larger font
// or wrapped text can raise the height afterwards, as the title does with 24.
ReportLabel* rotuloRecibo(Band* b, const QString& nome, double x, double y, double w, const QString& texto, const QFont& f,
                    Qt::Alignment a = Qt::AlignLeft)
{
    auto* l = b->Add<ReportLabel>(nome, x, y, w, 16);
    l->SetFont(f);
    l->SetCaption(texto);
    l->SetAlignment(a);
    return l;
}

} // namespace

// Only builds the layout: no query runs here and the provider's labels start with empty captions.
// The hint with the parameters has to be in place when the report prints, not when the form is
// constructed.
TQRFrm_ReciboPPP::TQRFrm_ReciboPPP()
{
    setObjectName(QStringLiteral("QRFrm_ReciboPPP"));
    const QString sTitulo = QStringLiteral("Vemo® q5 - Recibo de comprovação de entrega do PPP");
    SetCaption(sTitulo);
    CdsReciboPPP = fNovoCdsFicha(this, "CdsReciboPPP");
    CdsEmpresa = fNovoCdsFicha(this, "CdsEmpresa");
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->hide();

    QuickRep1 = fNovoRelatorioFicha(this, sTitulo, CdsReciboPPP);
    QuickRep1->PreviewOptions().maximized = true;
    QuickRep1->PreviewOptions().zoom = 100;
    QuickRep1->BeforePrint = [this](Report& r, bool&) { QuickRep1BeforePrint(r); };

    // The provider's letterhead.
    Band* cab = QuickRep1->AddBand(BandType::PageHeader, QStringLiteral("PageHeaderBand1"), 96);
    imgLogo = cab->Add<ReportImage>(QStringLiteral("imgLogo"), 0, 0, 127, 83);
    imgLogo->SetStretch(true);
    imgLogo->SetKeepAspect(true);
    QRLbNome_Empresa = rotuloRecibo(cab, QStringLiteral("QRLbNome_Empresa"), 140, 4, 578, {}, fonteRecibo(14, true));
    QRLbNome_Empresa->SetHeight(24);
    QRLbEndereco_Empresa = rotuloRecibo(cab, QStringLiteral("QRLbEndereco_Empresa"), 140, 30, 578, {}, fonteRecibo(9));
    QRLbEndereco_Empresa->SetWordWrap(true);
    QRLbEndereco_Empresa->SetHeight(30);
    rotuloRecibo(cab, QString(), 140, 66, 50, QStringLiteral("Emissão:"), fonteRecibo(8, true));
    auto* emissao = cab->Add<ReportSysData>(QStringLiteral("QRSysDataEmissao"), 190, 66, 200, 14);
    emissao->SetData(SysDataKind::DateTime);
    emissao->SetFont(fonteRecibo(8));
    cab->Add<ReportShape>(QString(), 0, 88, kLarguraRecibo, 1)->SetShape(ShapeType::HorLine);

    // The receipt.
    Band* titulo = QuickRep1->AddBand(BandType::Title, QStringLiteral("TitleBand1"), 50);
    rotuloRecibo(titulo, QStringLiteral("QRLbTitulo"), 0, 14, kLarguraRecibo, QStringLiteral("RECIBO DE COMPROVAÇÃO DE ENTREGA DO PPP"),
           fonteRecibo(14, true), Qt::AlignHCenter)
        ->SetHeight(24);
    DetailBand1 = QuickRep1->AddBand(BandType::Detail, QStringLiteral("DetailBand1"), 420);
    Band* b = DetailBand1;
    // The box ends at 10 + 120 = 130 and the closing sentence starts at 170, which leaves 40 units
    // for the text to stretch into.
    QRRichText1 = b->Add<ReportRichText>(QStringLiteral("QRRichText1"), 20, 10, kLarguraRecibo - 40, 120);
    QRRichText1->SetAutoStretch(true);
    rotuloRecibo(b, QStringLiteral("QRLbFirmo"), 20, 170, 400, QStringLiteral("Pelo que firmo o presente recibo."), fonteRecibo(11));
    rotuloRecibo(b, QStringLiteral("QRLbLocalData"), 20, 210, 600,
           QStringLiteral("Local e Data: ________________________________, _____/_____/________"), fonteRecibo(11));
    const double meia = kLarguraRecibo / 2;
    // Both signature places come from one loop. With meia = 359 each line is 319 wide: the left
    // one runs from 20 to 339, the right one from 379 to 698, so 20 units stay free at either
    // edge.
    for (const auto& [x, linha1, linha2] :
         {std::tuple{20.0, "Assinatura do Funcionário", "Nome Completo e Legível"},
          std::tuple{meia + 20, "Emitente Responsável", "Nome Completo/Carimbo"}}) {
        b->Add<ReportShape>(QString(), x, 320, meia - 40, 1)->SetShape(ShapeType::HorLine);
        // The captions are char literals with accents, hence the decoding as UTF-8; read as
        // Latin-1 they would print garbled.
        rotuloRecibo(b, QString(), x, 324, meia - 40, QString::fromUtf8(linha1), fonteRecibo(9), Qt::AlignHCenter);
        b->Add<ReportShape>(QString(), x, 380, meia - 40, 1)->SetShape(ShapeType::HorLine);
        rotuloRecibo(b, QString(), x, 384, meia - 40, QString::fromUtf8(linha2), fonteRecibo(9), Qt::AlignHCenter);
    }
    // The text depends on the loaded row, so it is composed when the band is about to print.
    b->BeforePrint = [this](Band&, bool&) { DetailBand1BeforePrint(); };

    // The provider's contact line and the page.
    Band* rodape = QuickRep1->AddBand(BandType::PageFooter, QStringLiteral("PageFooterBand1"), 36);
    rodape->Add<ReportShape>(QString(), 0, 1, kLarguraRecibo, 1)->SetShape(ShapeType::HorLine);
    QRLbContato_Empresa = rotuloRecibo(rodape, QStringLiteral("QRLbContato_Empresa"), 0, 4, kLarguraRecibo, {},
                                 ReportFont(QStringLiteral("Times New Roman"), 8), Qt::AlignHCenter);
    pCriaNroPagina(rodape, kLarguraRecibo - 200, 20, 200);
}

void TQRFrm_ReciboPPP::FormClose()
{
    // The search covers direct children only, so a TDM1 nested deeper is left alone. When none is
    // found the result is null and the delete does nothing.
    delete findChild<TDM1*>(QString(), Qt::FindDirectChildrenOnly);
}

void TQRFrm_ReciboPPP::QuickRep1BeforePrint(Report& r)
{
    pCarregaSemGuarda(r, CdsReciboPPP, [this] {
        // The hint "7;20;300" stands for provider 7, client 20 and employee 300. Without a valid
        // list the exception leaves before a query runs.
        const std::optional<QList<qint64>> p = fParametrosInteiros(Hint(this), 3);
        if (!p)
            throw Exception(QStringLiteral("Parâmetros do relatório inválidos."));
        const qint64 empresa = (*p)[0];
        // The cross join pairs one employee with one client, so if either id is not found there is
        // no row at all, not a half-filled one.
        DM1->pRetornaDataSetServer(CdsReciboPPP, QString::fromUtf8(kSQLReciboPPP),
                                   {{QStringLiteral("ID_Cliente"), (*p)[1]}, {QStringLiteral("ID_Funcionario"), (*p)[2]}});
        DM1->pRetornaDataSetServer(CdsEmpresa, kSQLEmpresaFicha, {{QStringLiteral("ID_Empresa"), empresa}});
        CdsEmpresa->FieldByName(QStringLiteral("Cep"))->SetEditMask(kMascaraCEP);
        // Without a provider row the letterhead keeps its present captions and logo, while the
        // employee and client are already loaded.
        if (CdsEmpresa->IsEmpty())
            return;
        QRLbNome_Empresa->SetCaption(fValorFicha(CdsEmpresa, QStringLiteral("NOME_EMPRESA")));
        QRLbEndereco_Empresa->SetCaption(fEnderecoCompleto(CdsEmpresa, QString()));
        QRLbContato_Empresa->SetCaption(fContatoCompleto(CdsEmpresa, QString()));
        pLogoPrestador(int(empresa), fValorFicha(CdsEmpresa, QStringLiteral("Logotipop")), imgLogo);
    });
}

void TQRFrm_ReciboPPP::DetailBand1BeforePrint()
{
    // CPF and CNPJ are masked before the text is composed, so the sentence is built with the
    // formatted numbers.
    ClientDataSet* c = CdsReciboPPP;
    const TextoReciboPPP t = fTextoReciboPPP(fValorFicha(c, QStringLiteral("NOME_FUNCIONARIO")),
                                             fMascaraFicha(fValorFicha(c, QStringLiteral("CPF")), kMascaraCPF),
                                             fValorFicha(c, QStringLiteral("NOME_CLIENTE")),
                                             fMascaraFicha(fValorFicha(c, QStringLiteral("CNPJ")), kMascaraCNPJ));
    RichEdit1->document()->setDefaultFont(fonteRecibo(11));
    // Replacing the text comes before the formatting: justification and bold are applied to this
    // content, and a later setPlainText would discard them.
    RichEdit1->setPlainText(t.texto);
    JustifyRichEdit(RichEdit1, true);
    for (const QString& n : t.negritos)
        pTextoNegrito(n, RichEdit1);
    // The conversion comes last so that the justification and the bold passages are part of what
    // the report receives.
    QRRichText1->SetDocument(FromTextDocument(*RichEdit1->document()));
}

VEMO_REGISTER_CLASS(TQRFrm_ReciboPPP);

} // namespace vemo::packs

#include "moc_UQR_ReciboPPP.cpp"
