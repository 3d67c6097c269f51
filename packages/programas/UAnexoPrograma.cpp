/*
 * Builds the landscape page shared by a programme's annex reports and loads its header and footer
 * from one risk map. The constructor lays out the bands with the map's texts still empty;
 * fCriaPrincipal then attaches the main data set and the loading callback, which runs when the
 * report starts. The loaders for provider, client and signature each run one query and write
 * straight into the labels and images made by the constructor. Clearing the header and footer must
 * come before them, because a query without rows leaves some of these untouched.
 */
#include "UAnexoPrograma.h"

#include "UPPRAComum.h"

#include "packages/support/UFichaClinica.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/report/Band.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportShape.h"
#include "platform/report/ReportSysData.h"
#include "platform/ui/TagHint.h"

namespace vemo::packs {

namespace {

// The provider named by a column of the map (%1: a column name of this
// unit, never outside text).
const char* const kSQLPrestador =
    "SELECT P.ID_Pessoa, P.Nome, P.Tipo_End AS TIPO_END, P.Endereco AS ENDERECO, P.End_Nro AS END_NRO,"
    " P.Complemento AS COMPLEMENTO, P.Bairro AS BAIRRO, M.Nome AS MUNICIPIO, P.UF, P.Cep AS CEP, P.Fone1 AS FONE1,"
    " P.Fone2 AS FONE2, P.Email AS EMAIL, P.Site AS SITE, EC.Logotipop"
    " FROM Cli_MapRiscos MR"
    " INNER JOIN Pessoas P ON P.ID_Pessoa = MR.%1"
    " LEFT JOIN Emp_Cfg EC ON EC.ID_Empresa = P.ID_Pessoa"
    " LEFT JOIN Municipios M ON M.Cod_Municipio = P.Cod_Municipio"
    " WHERE MR.ID_MapRisco = :ID_MapRisco";

// The client with its logo flag and the site the map evaluates (ID_Local
// 0: the head office, no site).
const char* const kSQLClienteLocal =
    "SELECT C.ID_Pessoa, C.Nome, CA.Logotipop, L.Descricao AS Dsc_Local"
    " FROM Cli_MapRiscos MR"
    " INNER JOIN Pessoas C ON C.ID_Pessoa = MR.ID_Cliente"
    " LEFT JOIN Cli_AD CA ON CA.ID_Cliente = C.ID_Pessoa"
    " LEFT JOIN Cli_Lotacoes L ON L.ID_Lotacao = MR.ID_Local AND MR.ID_Local <> 0"
    " WHERE MR.ID_MapRisco = :ID_MapRisco";

// The signing professional (%1: an expression of this unit over MR and ADO)
// with the client's permissions to print scanned signatures.
const char* const kSQLAssinatura =
    "SELECT P.Nome AS ProfResp, PC.Assinatura, PC.Img_Assinatura, CA.Ass_ProfTec, CA.Ass_MedCoord"
    " FROM Cli_MapRiscos MR%2"
    " INNER JOIN Pessoas P ON P.ID_Pessoa = (%1)"
    " LEFT JOIN Prof_Cfg PC ON PC.ID_Profissional = P.ID_Pessoa"
    " LEFT JOIN Cli_AD CA ON CA.ID_Cliente = MR.ID_Cliente"
    " WHERE MR.ID_MapRisco = :ID_MapRisco";

constexpr double kAlturaCabecalho = 130;
// Also sets the centre column: titles start 10 past the left logo and end 10 before the right one,
// so a wider logo narrows them.
constexpr double kLarguraLogo = 150;

} // namespace

QString texto(ClientDataSet* Cds, const char* sCampo)
{
    return Cds->FieldByName(QLatin1String(sCampo))->AsString();
}

QVariant valor(ClientDataSet* Cds, const char* sCampo)
{
    return Cds->FieldByName(QLatin1String(sCampo))->Value();
}

// The search is by object name and type, and gives null when the band has no such label, so a
// renamed label shows up only at run time.
ReportLabel* rotulo(Band* Banda, const char* sNome)
{
    return Banda->findChild<ReportLabel*>(QLatin1String(sNome));
}

ReportLabel* fRotuloAnexo(Band* Banda, const QString& sNome, double x, double y, double w, double h,
                          const QString& sTexto, int iTamanho, bool bNegrito, bool bMoldura, Qt::Alignment Alinhamento)
{
    auto* l = Banda->Add<ReportLabel>(sNome, x, y, w, h);
    l->SetFont(ReportFont(QStringLiteral("Arial"), iTamanho, bNegrito ? fsBold : 0));
    l->SetCaption(sTexto);
    l->SetAlignment(Alinhamento);
    l->SetWordWrap(true);
    if (bMoldura)
        l->Frame().SetAll(true);
    return l;
}

// Fixed texts are set here, once; whatever depends on the map waits for the loaders. The three
// data sets belong to the form, and the report has no main data set until fCriaPrincipal is
// called.
TQRFrm_AnexoPrograma::TQRFrm_AnexoPrograma(const char* sNomeForm, const QString& sTituloRelatorio,
                                           const QString& sPrograma, const QString& sTabela,
                                           const QString& sRotulo, bool bLinhaAdendo, const QStringList& sLegenda)
{
    setObjectName(QLatin1String(sNomeForm));
    SetCaption(sTituloRelatorio);
    CdsEmpresa = fNovoCdsFicha(this, "CdsEmpresa");
    CdsCliente = fNovoCdsFicha(this, "CdsCliente");
    CdsProfResp = fNovoCdsFicha(this, "CdsProfResp");

    QuickRep1 = new Report(this);
    QuickRep1->setObjectName(QStringLiteral("QuickRep1"));
    QuickRep1->SetReportTitle(sTituloRelatorio);
    QuickRep1->SetOrientation(QPageLayout::Landscape);
    QuickRep1->SetMargins(FromMm(10), FromMm(10), FromMm(10), FromMm(10));
    QuickRep1->SetPrintIfEmpty(true);
    QuickRep1->SetFirstPageHeader(true);
    QuickRep1->SetLastPageFooter(true);
    QuickRep1->PreviewOptions().maximized = true;
    QuickRep1->PreviewOptions().zoom = 100;

    // Page header.
    const double w = kLarguraPaisagem;
    PageHeaderBand1 = QuickRep1->AddBand(BandType::PageHeader, QStringLiteral("PageHeaderBand1"), kAlturaCabecalho);
    Band* c = PageHeaderBand1;
    QRImgLogoPrestador = c->Add<ReportImage>(QStringLiteral("QRImgLogoPrestador"), 0, 2, kLarguraLogo, 70);
    QRImgLogoCliente = c->Add<ReportImage>(QStringLiteral("QRImgLogoCliente"), w - kLarguraLogo, 2, kLarguraLogo, 70);
    // Stretch with the aspect kept fits a picture of any size into its box without distorting it,
    // centred in the space left over.
    for (ReportImage* i : {QRImgLogoPrestador, QRImgLogoCliente}) {
        i->SetStretch(true);
        i->SetKeepAspect(true);
        i->SetCenter(true);
    }
    const double xCentro = kLarguraLogo + 10;
    const double wCentro = w - 2 * xCentro;
    fRotuloAnexo(c, QStringLiteral("QRLbPrograma"), xCentro, 6, wCentro, 20, sPrograma, 12, true, false,
                 Qt::AlignHCenter);
    fRotuloAnexo(c, QStringLiteral("QRLbTabela"), xCentro, 28, wCentro, 36, sTabela, 10, true, false, Qt::AlignHCenter);
    if (!sRotulo.isEmpty())
        fRotuloAnexo(c, QStringLiteral("QRLbRotuloTabela"), xCentro, 66, wCentro, 18, sRotulo, 10, true, false,
                     Qt::AlignHCenter);
    // Stays null when the annex has no addendum line, so code that fills it must test the pointer
    // first.
    QRLbAdendo = nullptr;
    // The addendum line takes the row at 66 when no table caption uses it. With both, it drops to
    // 84 on the left, and its width of w - 220 ends 20 before the page number.
    if (bLinhaAdendo && sRotulo.isEmpty())
        QRLbAdendo = fRotuloAnexo(c, QStringLiteral("QRLbAdendo"), xCentro, 66, wCentro, 18, {}, 10, true, false,
                                  Qt::AlignHCenter);
    else if (bLinhaAdendo)
        QRLbAdendo = fRotuloAnexo(c, QStringLiteral("QRLbAdendo"), 0, 84, w - 220, 14, {}, 9, true);
    auto* pagina = c->Add<ReportSysData>(QStringLiteral("QRSysDataNro_Pagina"), w - 200, 84, 200, 14);
    pagina->SetData(SysDataKind::PageNumber);
    pagina->SetFont(ReportFont(QStringLiteral("Arial"), 8));
    pagina->SetAlignment(Qt::AlignRight);
    // The text arrives by reference, so the form can rewrite the page number just before it is
    // printed.
    pagina->OnPrint = [this](TextControl& ctl, QString& t) { QRSysDataNro_PaginaPrint(ctl, t); };
    // The frame spans 100 to 124 within the band's 130, and the name sits 2 inside it at top and
    // bottom. pBlocoCliente relies on this margin when it resizes both.
    QRShpCliente = c->Add<ReportShape>(QStringLiteral("QRShpCliente"), 0, 100, w, 24);
    QRShpCliente->SetShape(ShapeType::Rectangle);
    QRLbNome_Cliente = fRotuloAnexo(c, QStringLiteral("QRLbNome_Cliente"), 4, 102, w - 8, 20, {}, 10, true);

    // Page footer: the legend, the signature over a rule, the provider's lines.
    const double legenda = 12.0 * sLegenda.size();
    PageFooterBand1 = QuickRep1->AddBand(BandType::PageFooter, QStringLiteral("PageFooterBand1"), legenda + 70);
    Band* r = PageFooterBand1;
    for (int i = 0; i < sLegenda.size(); ++i)
        fRotuloAnexo(r, QStringLiteral("QRLbLegenda%1").arg(i + 1), 0, 12.0 * i, w, 12, sLegenda[i], 7);
    QRImgAssinatura = r->Add<ReportImage>(QStringLiteral("QRImgAssinatura"), (w - 180) / 2, legenda + 2, 180, 34);
    QRImgAssinatura->SetStretch(true);
    QRImgAssinatura->SetKeepAspect(true);
    QRImgAssinatura->SetCenter(true);
    r->Add<ReportShape>(QString(), 0, legenda + 38, w, 1)->SetShape(ShapeType::HorLine);
    QRLbEmpresaEndereco = fRotuloAnexo(r, QStringLiteral("QRLbEmpresaEndereco"), 0, legenda + 42, w, 12, {}, 7, false,
                                       false, Qt::AlignHCenter);
    QRLbEmpresaTelefone = fRotuloAnexo(r, QStringLiteral("QRLbEmpresaTelefone"), 0, legenda + 55, w, 12, {}, 7, false,
                                       false, Qt::AlignHCenter);
}

// The callback is stored in the report and runs at each start of printing or preview, not here, so
// whatever it captures must live as long as the form. A second call would replace both the data
// set and the handler.
ClientDataSet* TQRFrm_AnexoPrograma::fCriaPrincipal(const char* sNome, std::function<void()> Carrega)
{
    ClientDataSet* principal = fNovoCdsFicha(this, sNome);
    QuickRep1->SetDataSet(principal);
    QuickRep1->BeforePrint = [this, principal, Carrega = std::move(Carrega)](Report&, bool&) {
        pCarregaDados(*QuickRep1, principal, Carrega, kErroAnexoPrograma);
    };
    return principal;
}

// The hint is read at the time of the call, so it must be set before the report starts. Parameters
// that cannot be read raise an exception rather than let a query run with wrong keys.
QList<qint64> TQRFrm_AnexoPrograma::fParametros(int iCampos) const
{
    const std::optional<QList<qint64>> p = fParametrosInteiros(Hint(this), iCampos);
    if (!p)
        throw Exception(QStringLiteral("Parâmetros do relatório inválidos."));
    return *p;
}

// Wipes what an earlier run left. pCarregaPrestador returns without touching its labels when there
// is no provider, and pCarregaCliente does the same with the client's logo, so a previous map's
// data would otherwise stay on the page.
void TQRFrm_AnexoPrograma::pLimpaCabecalhoRodape()
{
    for (ReportLabel* l : {QRLbNome_Cliente, QRLbEmpresaEndereco, QRLbEmpresaTelefone})
        l->SetCaption(QString());
    for (ReportImage* i : {QRImgLogoPrestador, QRImgLogoCliente, QRImgAssinatura})
        i->Clear();
}

void TQRFrm_AnexoPrograma::pCarregaPrestador(const char* sColuna, qint64 iID_MapRisco)
{
    // A bound parameter cannot stand for a column name, so sColuna is put into the SQL text and
    // must be a column of Cli_MapRiscos; the map's key is bound.
    DM1->pRetornaDataSetServer(CdsEmpresa, QString::fromLatin1(kSQLPrestador).arg(QLatin1String(sColuna)),
                               {{QStringLiteral("ID_MapRisco"), iID_MapRisco}});
    // The inner join gives no row when the map's column is null or names nobody.
    if (CdsEmpresa->IsEmpty())
        return;
    pMascarasEmpresaPrograma(CdsEmpresa);
    QRLbEmpresaEndereco->SetCaption(fEnderecoCabecalho(CdsEmpresa));
    QRLbEmpresaTelefone->SetCaption(fContatoCabecalho(CdsEmpresa));
    pLogoPrestador(CdsEmpresa->FieldByName(QStringLiteral("ID_Pessoa"))->AsInteger(),
                   CdsEmpresa->FieldByName(QStringLiteral("Logotipop"))->AsString(), QRImgLogoPrestador);
}

// Returns the site's description so the caller need not query again; it is empty when there is no
// client row or when bComLocal is false.
QString TQRFrm_AnexoPrograma::pCarregaCliente(qint64 iID_MapRisco, bool bComLocal)
{
    DM1->pRetornaDataSetServer(CdsCliente, QString::fromLatin1(kSQLClienteLocal),
                               {{QStringLiteral("ID_MapRisco"), iID_MapRisco}});
    // Cleared before the test for rows, so a map without a client does not keep the last name.
    QRLbNome_Cliente->SetCaption(QString());
    if (CdsCliente->IsEmpty())
        return {};
    const QString nome = CdsCliente->FieldByName(QStringLiteral("Nome"))->AsString();
    const QString local = bComLocal ? CdsCliente->FieldByName(QStringLiteral("Dsc_Local"))->AsString() : QString();
    // Without the site the name prints as stored; with it, name and site are joined and put in
    // capitals.
    if (!bComLocal)
        QRLbNome_Cliente->SetCaption(nome);
    else
        QRLbNome_Cliente->SetCaption(fRotuloCliente(nome, local, QStringLiteral(" - ")).toUpper());
    pLogoCliente(CdsCliente->FieldByName(QStringLiteral("ID_Pessoa"))->AsInteger(),
                 CdsCliente->FieldByName(QStringLiteral("Logotipop"))->AsString(), QRImgLogoCliente);
    return local;
}

// Only heights change, and both cases set all three, so a short name after a long one restores 20,
// 24 and 130. With dAltura 36 the frame is 40 high and ends at 140, so dCabecalho must be at least
// that.
void TQRFrm_AnexoPrograma::pBlocoCliente(bool bLongo, double dAltura, double dCabecalho)
{
    QRLbNome_Cliente->SetHeight(bLongo ? dAltura : 20);
    QRShpCliente->SetHeight(bLongo ? dAltura + 4 : 24);
    PageHeaderBand1->SetHeight(bLongo ? dCabecalho : kAlturaCabecalho);
}

// sProfissional is an SQL expression giving the person's key; it may use ADO only when bAdendo
// adds that join. Parametros must then carry ID_Adendo besides ID_MapRisco. sFlagCliente names one
// of the permission columns the query selects.
void TQRFrm_AnexoPrograma::pCarregaAssinatura(const QString& sProfissional, const char* sFlagCliente,
                                              const QVariantMap& Parametros, bool bAdendo)
{
    // A left join keeps the map's row when the addendum is not found; ADO's columns are then null
    // and the expression can fall back on MR.
    const QString adendo = bAdendo ? QStringLiteral(" LEFT JOIN Cli_MRAdendos ADO ON ADO.ID_MapRisco = MR.ID_MapRisco"
                                                    " AND ADO.ID_Adendo = :ID_Adendo")
                                   : QString();
    // The two-argument form replaces both markers in one pass, so a percent sign and digit inside
    // the expression would not be taken for a marker.
    DM1->pRetornaDataSetServer(CdsProfResp, QString::fromLatin1(kSQLAssinatura).arg(sProfissional, adendo),
                               Parametros);
    // Cleared first, so that a missing professional leaves the space blank instead of showing the
    // previous signature.
    QRImgAssinatura->Clear();
    if (!CdsProfResp->IsEmpty())
        pAssinatura(CdsProfResp, CdsProfResp->FieldByName(QLatin1String(sFlagCliente))->AsString(), QRImgAssinatura);
}

} // namespace vemo::packs

#include "moc_UAnexoPrograma.cpp"
