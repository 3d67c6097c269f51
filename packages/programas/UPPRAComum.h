#pragma once
// What the programme documents of a risk map (the PPRA's base document and
// its annexes) print the same way: the page header with the document's two
// title lines, the provider's logo at the left and the client's at the
// right; the page footer with the responsible professional's scanned
// signature over the provider's address and contact lines; the statements
// of the provider company, the client and the map's environmental
// responsible (ids bound as :ID_MapRisco and :ID_Cliente); and the rule that
// chooses the footer's signature.
//
// Yes/no flags of the tables read here hold 0 for yes and 1 for no.

#include <QDate>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace vemo {
class Band;
class ClientDataSet;
class Report;
class ReportImage;
class ReportLabel;
class ReportShape;
} // namespace vemo

namespace vemo::packs {

// A yes/no flag of the tables: yes is 0 (a null is no answer, so no).
bool fSim(const QVariant& Flag);
// The flag holds 1 (explicitly no).
bool fNao(const QVariant& Flag);

// --- Page header and footer ------------------------------------------------------------------
struct CabecalhoPrograma {
    Band* Banda = nullptr;
    ReportImage* LogoPrestador = nullptr;
    ReportImage* LogoCliente = nullptr;
};
struct RodapePrograma {
    Band* Banda = nullptr;
    ReportImage* Assinatura = nullptr;
    ReportLabel* Endereco = nullptr;
    ReportLabel* Contato = nullptr;
};
// The page header of a report: the two title lines centred between the
// logos, a rule under them. Control names end with sSufixo (the report's
// number) so that each report's controls are found by name.
CabecalhoPrograma pCriaCabecalhoPrograma(Report* Relatorio, const QString& sSufixo, const QString& sTitulo,
                                         const QString& sSubtitulo);
// The page footer: the signature image centred over a rule, the address and
// the contact lines centred under it.
RodapePrograma pCriaRodapePrograma(Report* Relatorio, const QString& sSufixo);

// --- Layout of the documents' pages ----------------------------------------------------------
// The printable width of an A4 page in portrait.
inline constexpr double kLarguraPrograma = 718;
QFont fFonte(double pt, int estilo = 0);
ReportLabel* fRotulo(Band* b, const QString& nome, double x, double y, double w, double h, const QFont& fonte,
                     const QString& texto = {}, Qt::Alignment alin = Qt::AlignLeft);
ReportShape* fRetangulo(Band* b, double x, double y, double w, double h);
// Appends a band to the chain that ends at ultima (ultima becomes the new one).
Band* fProxima(Band*& ultima, double altura);

// A piece of the fixed texts of a document.
struct ItemTexto {
    enum Tipo { Titulo, Subtitulo, Paragrafo, Tabela, Ficha };
    Tipo tipo;
    // A table: rows separated by "\n", cells by "|"; the first row is the
    // heading. A model sheet: the same, with the rows after the heading
    // printed empty as many times as the number after "#" in the last line.
    QString texto;
};

// The pieces, each in a band of its own appended to the chain: headings,
// justified paragraphs, ruled tables and model sheets.
void pItensTexto(Band*& ultima, const QList<ItemTexto>& itens);

// The footer signature of the signature page prints on its first page only,
// in both passes of the launcher's mode 2: a counter shared by the footer's
// before- and after-print handlers.
class ContadorRodapeAssinatura {
public:
    void Zera() { m_n = 0; }
    int Valor() const { return m_n; }
    // Before print: true when the signature is to be enabled (0 or 4).
    bool AntesImprimir();
    // After print: true when the signature is to be disabled (1 or 5).
    bool DepoisImprimir();

private:
    int m_n = 0;
};

// A base document's report: the page header from the second page (with
// the page label at its right, when given), the page footer from the third
// (controls named with the number given)
// (its address and contact lines print *pEndereco and *pContato). With
// pContador the footer's signature prints on the report's first page only.
// iPrimeiroRodape: the first page with the footer (an addendum's from its
// second).
struct PaginaPrograma {
    CabecalhoPrograma Cabecalho;
    RodapePrograma Rodape;
};
PaginaPrograma pCriaPaginaPrograma(Report* Relatorio, int iPagina, const QString& sTitulo, const QString& sSubtitulo,
                                   const QString& sRotuloPagina, const QString* pEndereco, const QString* pContato,
                                   ContadorRodapeAssinatura* pContador = nullptr, int iPrimeiroRodape = 3);

// Sections 1.2 (location) and 1.3 (head count) of a base document's
// company page, drawn in the band from its top; their value labels
// (QRLbEndereco, QRLbBairro, QRLbCep, QRLbMunicipio, QRLbUF, QRLbFone1,
// QRLbQtde_FuncLev) go into Rotulos. The next section starts at 116.
// Without bQuadro only section 1.2 (its labels up to QRLbFone1).
void pCriaLocalizacaoPrograma(Band* Banda, QHash<QString, ReportLabel*>& Rotulos, bool bQuadro = true);
// Those labels filled from the map's row (fSQLMapaPrograma).
void pPreencheLocalizacaoPrograma(ClientDataSet* Cds, const QHash<QString, ReportLabel*>& Rotulos);
// A column of the current row: null when the dataset is closed, empty or
// has no such column.
QVariant fCampoCds(ClientDataSet* Cds, const char* sCampo);
QString fTextoCds(ClientDataSet* Cds, const char* sCampo);
QDate fDataCds(ClientDataSet* Cds, const char* sCampo);
// The date as dd/MM/yyyy, empty for a null.
QString fDataTextoCds(ClientDataSet* Cds, const char* sCampo);

// The signature block's row of a base document: for each side (its suffix:
// "E", "D"...) the scanned signature over its line (QRImgAssinatura<side>,
// QRShpAssinatura<side>) and the labels named sNomes + side, the first bold,
// into Rotulos; the separator QRShpSeparador between the sides.
void pCriaColunasAssinatura(Band* Banda, const QStringList& sLados, const QStringList& sNomes,
                            QHash<QString, ReportLabel*>& Rotulos);

// --- Statements --------------------------------------------------------------------------------
// The provider that prepares the map's PPRA (Cli_MapRiscos.ID_PrestPPRA):
// ID_PESSOA, NOME_EMPRESA, FANTASIA, NRO_DOCTO, IE_RG, CCM_NIT, TIPO_END,
// ENDERECO, END_NRO, COMPLEMENTO, BAIRRO, COD_MUNICIPIO, MUNICIPIO, CEP, UF,
// FONE1, FONE2, EMAIL, SITE, Logotipop. Bound :ID_MapRisco.
extern const QString kSQLEmpresaPPRA;
// The same for the provider the map names in another column
// (ID_PrestPCMSO, ID_PrestLTCAT).
QString fSQLEmpresaPrograma(const QString& sColunaPrestador);
// The client with its Logotipop (bound :ID_Cliente).
extern const QString kSQLClientePrograma;
// The map's client (ID_Cliente, Nome_Cliente, Logotipop) with the site the
// map evaluates (ID_Lotacao, Nome_Lotacao; null for the head office).
// Bound :ID_MapRisco.
extern const QString kSQLClienteMapa;
// The map's environmental responsible for the PPP (ProfResp, Nro_CRM,
// UF_CRM, Med_NroRegistro, Assinatura, Img_Assinatura) with the client's
// Ass_ProfTec; no row when any of them is missing. Bound :ID_MapRisco.
extern const QString kSQLProfRespPrograma;
// The display masks of the provider's postal code and first two phones.
void pMascarasEmpresaPrograma(ClientDataSet* CdsEmpresa);

// Loads the provider (sSQLEmpresa bound with Parametros) and the client
// (kSQLClientePrograma): the provider's footer lines into *pEndereco and
// *pContato, his logo into LogoCapa and the page headers' LogosPrestador,
// the client's logo into LogosCliente.
void pCarregaPrestadorCliente(ClientDataSet* CdsEmpresa, const QString& sSQLEmpresa, const QVariantMap& Parametros,
                              ClientDataSet* CdsCliente, qint64 iID_Cliente, ReportImage* LogoCapa,
                              const QList<ReportImage*>& LogosPrestador, const QList<ReportImage*>& LogosCliente,
                              QString* pEndereco, QString* pContato);
// A base document whose data failed to load: the datasets closed, the plain
// message "Ocorreu um erro ao gerar o relatório." and the pass aborted, so
// nothing half loaded is printed.
[[noreturn]] void pAbortaCargaPrograma(const QList<ClientDataSet*>& Dados);

// --- Footer signature --------------------------------------------------------------------------
// What the signature rule reads of a professional's row.
struct FlagsAssinatura {
    QVariant MedCoordenador, Medico, EngSeguranca, TecSeguranca;
    QVariant Assinatura;
    QVariant AssMedCoord, AssMedExam, AssProfTec; // the client's
    bool Imagem = false;                          // a signature image is stored
};
// The flags of the current row of a dataset (columns missing read as null).
FlagsAssinatura fFlagsAssinatura(ClientDataSet* Cds);

enum class OrigemAssinatura { Nenhuma, RespAmbiental, PrimeiroResponsavel };
// The footer's signature: the environmental responsible's when there is one
// (only when the client allows the technical signature, the professional
// allows his and the image exists: else none); without him the first
// programme responsible's, when he allows it, the image exists and the
// client allows the signature of his role (coordinating doctor
// Ass_MedCoord, examining doctor Ass_MedExam, safety engineer or technician
// Ass_ProfTec).
OrigemAssinatura fOrigemAssinaturaRodape(const std::optional<FlagsAssinatura>& RespAmbiental,
                                         const std::optional<FlagsAssinatura>& PrimeiroResponsavel);
// The picture of the blob column of the current row; a null image when the
// column is empty or holds no picture.
QImage fImagemAssinatura(ClientDataSet* Cds, const QString& sCampo);

} // namespace vemo::packs
