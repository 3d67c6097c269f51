#pragma once
// What every document package does the same way: its report form creates
// and connects the package data module when it is created, loads its data
// in the report's first pass (the launcher's mode 2 runs two), numbers the
// pages "Página n de m" with the total the launcher stored in the report's
// Tag, and fills the programme documents' header and footer (provider
// address, contact and logo, client name and logo, the responsible
// professional's scanned signature).
//
// A document form derives from TQRFrm_Documento, holds its report component
// (QuickRep1 or QRCompositeReport1) and its datasets, and calls
// pCarregaDados from the report's BeforePrint (or the composite's
// OnAddReports) with the loading of its own queries.

#include "UDM_Packs.h"

#include "core/UCabecalhoImpressao.h"

#include "platform/packages/PackageForm.h"

#include <QString>

#include <functional>
#include <optional>

namespace vemo {
class ClientDataSet;
class Report;
class ReportBase;
class Band;
class ReportImage;
class ReportSysData;
class TextControl;
} // namespace vemo

namespace vemo::packs {

inline const QString kErroRelatorio = QStringLiteral("Ocorreu um erro ao gerar o relatório.");
// The physical examination form's own wording.
inline const QString kErroRelatorioUm = QStringLiteral("Ocorreu um erro ao gerar um relatório.");

// What the host writes into a document form's Tag before the report runs.
enum VarianteDocumento {
    vdRegistro = 0,    // one record named by the parameter string (Hint)
    vdConvocacao = 1,  // the convocation's rows, injected by the host into the form's dataset
    vdAgendamento = 2, // one appointment (ID_Empresa;ID_Agendamento;)
};

// The first iCampos fields of a parameter string ("1;25;3;0;") read as whole
// numbers; nothing when a field is missing, empty or not a number, so that a
// short or malformed string reaches no query.
std::optional<QList<qint64>> fParametrosInteiros(const QString& sHint, int iCampos);

class TQRFrm_Documento : public PackageForm {
    Q_OBJECT
public:
    // Creates the data module, owned by the form, and points DM1 at it;
    // with bSomenteSemDM only while DM1 is empty (the forms that may run
    // beside another one).
    explicit TQRFrm_Documento(bool bSomenteSemDM = false, QWidget* parent = nullptr);

    // The total page count the page-number control prints (0 until a pass
    // finds it in the report's Tag).
    int TotalPaginas() const { return m_totalPaginas; }

    // Loading the data: takes the page total from the report's Tag when it is above 0, and, unless the
    // main dataset is already open (an earlier pass loaded it), runs the
    // loading; a failure shows the error text in the plain message dialog
    // followed by ":", a line break and the reason (the error's text), and
    // stops the report silently: nothing is previewed, printed or saved. A
    // loading that aborted (it told the user why) stops it too.
    void pCarregaDados(ReportBase& report, ClientDataSet* principal, const std::function<void()>& carrega,
                       const QString& sErro = kErroRelatorio);

    // The same for the variants that load on every pass (the convocation's
    // reference data) or once while their dataset is closed (the
    // appointment), without the guard: a failure reaches the caller.
    void pCarregaSemGuarda(ReportBase& report, ClientDataSet* principal, const std::function<void()>& carrega);

    // The clinical forms' letterhead (EstiloCabecalho::Ficha, or the styled
    // one) of print layout iID_Impressao with company iID_Empresa, drawn the
    // first time only: the later passes find it in place.
    void pPreencheCabecalhoRodape(Report& report, int iID_Impressao, int iID_Empresa,
                                  EstiloCabecalho Estilo = EstiloCabecalho::Ficha);

    // The variant the host wrote into the form's Tag.
    int Variante() const;
    // Of the variant's datasets, the one the variant prints from: the
    // record's, the convocation's rows or the appointment's.
    ClientDataSet* DadosVariante(ClientDataSet* Registro, ClientDataSet* Convocacao, ClientDataSet* Agendamento) const;

    // Print event of the page-number control (a system-data control printing
    // the page number): "Página " + page + " de " + total.
    void QRSysDataNro_PaginaPrint(TextControl& controle, QString& texto);
    // The clinical forms' page number: "Pág. " + page.
    void QRSysDataNro_PaginaPrintPag(TextControl& controle, QString& texto);

    // The clinical forms' page-number control in the band, right-aligned at
    // (x, y) w wide, printing "Pág. " + n.
    ReportSysData* pCriaNroPaginaFicha(Band* Banda, double x, double y, double w);
    // The programme documents' page-number control, the same way, printing
    // "Página n de m" (QRSysDataNro_PaginaPrint) in Arial of dPontos.
    ReportSysData* pCriaNroPagina(Band* Banda, double x, double y, double w, double dPontos = 8);

    // Printer settings of the clinical forms: the report's Tag
    // (the page total of the launcher) goes back to 0; the print goes on.
    void QuickRep1ApplyPrinterSettings(ReportBase& report, bool& cancel);

private:
    int m_totalPaginas = 0;
    bool m_cabecalho = false;
};

// --- Header and footer of the programme documents ------------------------------------------
// The provider's address: fPreechTipoEndereco of TIPO_END, ENDERECO,
// END_NRO, COMPLEMENTO, then " - " BAIRRO, " - " MUNICIPIO, " - " UF and
// " - CEP: " with the code as displayed, each only when not empty.
QString fEnderecoCabecalho(ClientDataSet* Cds);
// "Tel: " FONE1 as displayed (only when present), " - Email: " EMAIL,
// " - Site: " SITE, each only when not empty.
QString fContatoCabecalho(ClientDataSet* Cds);
// The provider's logo ("LogoTipo" + id + ".jpg" in "Documentos\IMG") when
// its Logotipop is "0"; no download otherwise. False when nothing was shown.
bool pLogoPrestador(int iID_Prestador, const QString& sLogotipop, ReportImage* Imagem);
// The client's logo ("LogoTipoP.jpg" in "Documentos\ID_CLI" + id) when its
// Logotipop is "0".
bool pLogoCliente(int iID_Cliente, const QString& sLogotipop, ReportImage* Imagem);
// "Empresa / Sede: " + client + the separator + "Local Avaliado: " + the
// environment, or the client's name alone without an environment.
QString fRotuloCliente(const QString& sCliente, const QString& sAmbiente, const QString& sSeparador);
// The professional's scanned signature (blob column Img_Assinatura of the
// current row) when the client's flag and the professional's Assinatura are
// both "0" and the image is not empty; else the image is left empty.
bool pAssinatura(ClientDataSet* Cds, const QString& sFlagCliente, ReportImage* Imagem);

// --- Letterhead of the print layouts --------------------------------------------------------
// The package's side of the print layouts (core/UCabecalhoImpressao.h): the
// tables read through the package's data module (DM1), the logo through its
// file store (a logo that cannot be read is left out).
FonteCabecalho fFonteCabecalhoPacote();
// Draws layout iID_Impressao of company 1 with the data and logo of company
// iID_Empresa (the provider, or a partner clinic) into the report's page
// header and footer; false when the layout does not exist. Call once, while
// the report is built.
bool pCabecalhoRodapePacote(Report& Relatorio, int iID_Impressao, int iID_Empresa, const QString& sTitulo,
                            EstiloCabecalho Estilo = EstiloCabecalho::Layout);

// The without-results flag of the clinical forms, kept in the Tag of their
// title label QRLbFicha: anything but 0 prints without results.
bool fSemResultado(const QObject* QRLbFicha);

} // namespace vemo::packs
