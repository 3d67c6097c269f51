#pragma once
// The frame of the programme annexes printed as one landscape table (the
// PPRA's evaluation points and illumination, the PCMSO's exam table and
// worker list, and their addendum twins): the report QuickRep1 on A4
// landscape with the page header (provider's logo at the left, client's at
// the right, the programme's title lines, the table's label, the page
// number "Página n de m", the client block and, for an addendum, the
// addendum line) and the page footer (legend lines, the responsible
// professional's scanned signature, the provider's address and contact),
// and the loading of what the header and footer show: the provider, the
// client with the site the map evaluates, the signature.
//
// Every statement reads one map, its id bound as :ID_MapRisco (and the
// addendum as :ID_Adendo).

#include "packages/support/UQR_Documento.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>

namespace vemo {
class Band;
class ClientDataSet;
class Report;
class ReportImage;
class ReportLabel;
class ReportShape;
class ReportSysData;
} // namespace vemo

namespace vemo::packs {

inline const QString kErroAnexoPrograma = QStringLiteral("Ocorreu um erro ao gerar o relatório!");

// The width between the margins of an A4 landscape page, report pixels.
constexpr double kLarguraPaisagem = 1046;

class TQRFrm_AnexoPrograma : public TQRFrm_Documento {
    Q_OBJECT
public:
    Report* QuickRep1;
    ClientDataSet* CdsEmpresa;
    ClientDataSet* CdsCliente;
    ClientDataSet* CdsProfResp;

    Band* PageHeaderBand1;
    Band* PageFooterBand1;
    ReportImage* QRImgLogoPrestador;
    ReportImage* QRImgLogoCliente;
    ReportLabel* QRLbNome_Cliente;
    ReportShape* QRShpCliente; // the frame around the client block
    ReportLabel* QRLbAdendo;   // the addendum line; null outside an addendum
    ReportImage* QRImgAssinatura;
    ReportLabel* QRLbEmpresaEndereco;
    ReportLabel* QRLbEmpresaTelefone;

protected:
    // The form and its report: sTituloRelatorio is the report's title
    // ("Vemo® q5 - ANEXO III PPRA"), the header's lines sPrograma and
    // sTabela above the table's label sRotulo; with bLinhaAdendo the
    // addendum line, in the label's place when there is no label, else at
    // the left under it; the footer's legend lines.
    TQRFrm_AnexoPrograma(const char* sNomeForm, const QString& sTituloRelatorio, const QString& sPrograma, const QString& sTabela, const QString& sRotulo,
                         bool bLinhaAdendo, const QStringList& sLegenda = {});

    // The report's dataset, named sNome, loaded by Carrega in the report's
    // first pass (pCarregaDados: the error message, then the report goes on
    // with what was loaded).
    ClientDataSet* fCriaPrincipal(const char* sNome, std::function<void()> Carrega);
    // The first iCampos values of the parameter string; an exception when
    // they are not there.
    QList<qint64> fParametros(int iCampos) const;

    // Empties the client block, the address and the contact lines and the
    // pictures (the loading may fail half way).
    void pLimpaCabecalhoRodape();
    // The provider named by the map's column sColuna (ID_PrestPPRA,
    // ID_PrestPCMSO, ID_Empresa): its address, contact and logo.
    void pCarregaPrestador(const char* sColuna, qint64 iID_MapRisco);
    // The client: with bComLocal the block reads "EMPRESA / SEDE: ... -
    // LOCAL AVALIADO: ..." (upper case, font size 10) when the map
    // evaluates a site, else the client's upper-case name; without it the
    // name as it stands. The client's logo. Returns the site's description.
    QString pCarregaCliente(qint64 iID_MapRisco, bool bComLocal);
    // The client block two lines high (dAltura, the page header
    // dCabecalho) for a long site, else as designed.
    void pBlocoCliente(bool bLongo, double dAltura, double dCabecalho);
    // The signature of the professional the SQL expression sProfissional
    // names (over Cli_MapRiscos MR and, with bAdendo, Cli_MRAdendos ADO of
    // :ID_Adendo), drawn when the client's flag sFlagCliente (Ass_ProfTec,
    // Ass_MedCoord), the professional's Assinatura and the image allow it.
    void pCarregaAssinatura(const QString& sProfissional, const char* sFlagCliente, const QVariantMap& Parametros,
                            bool bAdendo);
};

// A field of the current row as text and as value; a named label of a band.
QString texto(ClientDataSet* Cds, const char* sCampo);
QVariant valor(ClientDataSet* Cds, const char* sCampo);
ReportLabel* rotulo(Band* Banda, const char* sNome);

// Adds a label to a band: font Arial iTamanho (bold with bNegrito), framed
// with bMoldura.
ReportLabel* fRotuloAnexo(Band* Banda, const QString& sNome, double x, double y, double w, double h,
                          const QString& sTexto = {}, int iTamanho = 8, bool bNegrito = false, bool bMoldura = false,
                          Qt::Alignment Alinhamento = Qt::AlignLeft);

} // namespace vemo::packs
