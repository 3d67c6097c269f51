#pragma once
// What the clinical forms print alike: the signature area of the physicians
// responsible for the form (the text blocks naming the PCMSO coordinator and
// the technical responsible with their council registrations, the role words
// in bold, and the examining physician's scanned signature, printed only
// when the client company and the professional both allow it), and the
// anamnesis questionnaire laid out two questions a line under the group
// titles, with the answer marked or empty boxes.
//
// Physician columns of the forms' queries, one set per role by suffix: _MC
// coordinator, _RT technical responsible, _ME examining physician; Nome_,
// NroCRM_, UFCRM_, MedNroRegistro_ (RQE), UFNroRegistro_.

#include "platform/data/DataPacket.h"
#include "platform/report/RichText.h"

#include <QHash>
#include <QString>

#include <initializer_list>
#include <optional>

namespace vemo {
class Band;
class ClientDataSet;
class Report;
class ReportImage;
class ReportLabel;
class ReportRichText;
class ReportShape;
class SubDetailBand;
} // namespace vemo

namespace vemo::packs {

inline const QString kPapelCoordenador = QStringLiteral("Coordenador do PCMSO - Médico(a) do Trabalho");
inline const QString kPapelRespTecnico = QStringLiteral("Responsável Técnico");

// The text of a physician's block: sPrefixo + sNome + " - CRM: " + number +
// "/" + state, then " - RQE: " + number + "/" + state only with an RQE
// number; empty without a name.
QString fTextoMedico(const QString& sPrefixo, const QString& sNome, const QString& sCRM, const QString& sUFCRM,
                     const QString& sRQE, const QString& sUFRQE);
// The coordinator's block ("\r" breaks the line before "Dr(a). ") and the
// technical responsible's, from the columns of the dataset's current row
// (columns of a role the dataset lacks read as empty).
QString fTextoCoordenador(ClientDataSet* Cds);
QString fTextoRespTecnico(ClientDataSet* Cds);
// The text as centred paragraphs (one per "\r") in Times New Roman, every
// occurrence of sNegrito in bold.
RichDocument fDocumentoNegrito(const QString& sTexto, const QString& sNegrito, double dTamanho = 8);
// The same with every occurrence of each of the words in bold, in the font
// and alignment given.
RichDocument fDocumentoNegrito(const QString& sTexto, const QStringList& Negritos, RichAlign Alinhamento,
                               const QString& sFonte, double dTamanho);
// Fills the signature text blocks from the dataset's current row: the
// coordinator's (when QRRichMedCoord is given) and the technical
// responsible's; a block without its name stays empty.
void pAssinaturaMedicos(ClientDataSet* Cds, ReportRichText* QRRichMedCoord, ReportRichText* QRRichRespTecnico);

// Whose scanned signature a form prints, and on which conditions (flags
// "0" mean yes).
enum class RegraAssinatura {
    // the client's Ass_MedExam and the professional's Assinatura, and the
    // form not printed without results
    ExameFisico,
    // the client's Ass_MedExam and the professional's Assinatura_ME, and an
    // image stored
    Prontuario,
};
bool fAssinaturaPermitida(RegraAssinatura Regra, const QString& sFlagCliente, const QString& sFlagProfissional,
                          bool bTemImagem, bool bSemResultado);
// Loads the image bytes into the control when the rule allows it; else (or
// when the bytes are not a picture) the control is left empty.
bool pImagemAssinatura(RegraAssinatura Regra, const QString& sFlagCliente, const QString& sFlagProfissional,
                       const QByteArray& Imagem, bool bSemResultado, ReportImage* Controle);

// --- Anamnesis questionnaire ------------------------------------------------------------------
// One column of an anamnesis line: the question, "(" mark ")" and the text
// of the yes and of the no answer, "Considerações:" with its rule and the
// doctor's considerations.
struct ColunaAnamnese {
    ReportLabel* Pergunta = nullptr;
    ReportLabel* AbreS = nullptr;
    ReportLabel* MarcaS = nullptr; // QRLbRespostaES / QRLbRespostaDS
    ReportLabel* FechaS = nullptr;
    ReportLabel* TextoS = nullptr; // ...SDescri
    ReportLabel* AbreN = nullptr;
    ReportLabel* MarcaN = nullptr;
    ReportLabel* FechaN = nullptr;
    ReportLabel* TextoN = nullptr; // ...NDescri
    ReportLabel* Consideracoes = nullptr;
    ReportShape* Linha = nullptr;
    ReportLabel* Obs = nullptr; // QRLbObsTextoE / QRLbObsTextoD
};

// The anamnesis bands: the sub-detail QRSubDetailAnamneseGroup with the
// group title QRLbGrupoPerg (its Tag: the group of the last title printed)
// and its child QRSubDetailAnamnese with the left (E) and right (D) column.
struct BandasAnamnese {
    SubDetailBand* Grupo = nullptr;
    ReportLabel* QRLbGrupoPerg = nullptr;
    Band* Linha = nullptr;
    ColunaAnamnese E;
    ColunaAnamnese D;
};

// Creates the anamnesis bands in the report over the dataset, dLargura wide.
BandasAnamnese pCriaBandasAnamnese(Report* Relatorio, ClientDataSet* Cds, double dLargura);

// Fills one anamnesis line from the dataset's current row and, when the next
// row belongs to the same group, the right column from it; a next row of
// another group is stepped back to, so that the engine's own advance lands
// on it and it opens the next line with its title. Columns read:
// ID_PergGrupo, GRUPO, PERGUNTA, RespostaSim, RespostaNao, and, when the
// answers print, Resposta (0 yes, 1 no) and Obs.
//  - bSemResultado: the form prints without results (empty boxes);
//  - bRespostas: the answers print (variant 0); else empty boxes too;
//  - bConsideracoes: the "Considerações:" label and rule show.
void pPreencheAnamnese(ClientDataSet* Cds, BandasAnamnese& Bandas, bool bSemResultado, bool bRespostas,
                       bool bConsideracoes);

// --- Reading the forms' rows ---------------------------------------------------------------
// Values of the current row; a column the dataset lacks, or a closed
// dataset, reads as NULL.
bool fNuloFicha(ClientDataSet* Cds, const QString& sCampo);
// The text, trimmed; empty for NULL.
QString fValorFicha(ClientDataSet* Cds, const QString& sCampo);
// A date as dd/MM/yyyy; empty for NULL.
QString fDataFicha(ClientDataSet* Cds, const QString& sCampo);
// A measure with a decimal comma and no trailing zeros ("70,5"); empty for
// NULL.
QString fNumeroFicha(ClientDataSet* Cds, const QString& sCampo);
// The text through the edit mask; empty stays empty.
QString fMascaraFicha(const QString& sTexto, const QString& sMascara);
// The registration label of a person kind: 0 "CPF", 1 "CNPJ", 2 "CAEPF";
// NULL and other values keep sAnterior.
QString fRotuloInscricaoFicha(ClientDataSet* Cds, const QString& sCampo, const QString& sAnterior);

// The texts of a person's blood type (1 "A+" ... 8 "AB-") and marital
// status (1 "Solteiro(a)" ... 6 "Outro"); 0 and unknown codes give empty
// text.
QString fTipoSanguineoFicha(int iTipo);
QString fEstadoCivilFicha(int iEstado);

inline const QString kMascaraCNPJ = QStringLiteral("99.999.999/9999-99;0; ");
inline const QString kMascaraCPF = QStringLiteral("999.999.999-99;0; ");
inline const QString kMascaraCEP = QStringLiteral("99999-999;0; ");

// --- The forms' components ------------------------------------------------------------------
// A dataset of the form, named.
ClientDataSet* fNovoCdsFicha(QObject* Dono, const char* sNome);
// A column of a dataset the host fills (the convocation's rows).
struct CampoFicha {
    const char* nome;
    FieldType tipo;
    int tamanho;
};
// Defines the columns and creates the (empty) dataset, ordered by sIndice.
void pCriaCamposFicha(ClientDataSet* Cds, std::initializer_list<CampoFicha> Campos, const QString& sIndice);
// The convocation's rows as the convocation screen hands them over (one row
// per employee and exam due), ordered by client, site and employee.
void pCriaCamposConvocacao(ClientDataSet* Cds);
// The convocation rows a blank form of exam iExame prints: the index
// "IX_Convocacao_01" on sIndice made current, and the filter "Selecao = 0
// AND Status = 0 AND ID_Exame = " iExame (selected, active rows of that exam)
// in place of the host's.
void pFiltraConvocacaoFicha(ClientDataSet* Cds, const QString& sIndice, int iExame);
// The form's report QuickRep1: the title, A4 with its first-page header and
// last-page footer, printed also when empty, over the dataset.
Report* fNovoRelatorioFicha(QObject* Dono, const QString& sTitulo, ClientDataSet* Cds);

// --- The forms' labels ----------------------------------------------------------------------
// Builds a form's captions (bold, "QRLbCap" + a number) and its data labels
// (named, Arial 8), and finds them by name.
class RotulosFicha {
public:
    ReportLabel* Legenda(Band* Banda, double x, double y, double w, const QString& sTexto, bool bNegrito = true);
    // A caption that the form changes (its registration kind).
    ReportLabel* Legenda(Band* Banda, const char* sNome, double x, double y, double w, const QString& sTexto);
    ReportLabel* Valor(Band* Banda, const char* sNome, double x, double y, double w);
    // "Título:" and the data label right of it, w wide together.
    ReportLabel* Par(Band* Banda, const QString& sTitulo, const char* sNome, double x, double y, double w);
    ReportLabel* operator[](const char* sNome) const { return m_rotulos.value(QLatin1String(sNome)); }
    void Texto(const char* sNome, const QString& sTexto) const;
    // Empties the data labels named.
    void Limpa(std::initializer_list<const char*> Nomes) const;

private:
    QHash<QString, ReportLabel*> m_rotulos;
    int m_legendas = 0;
};

// The client company's lines (QRLbNome_Cliente, QRLbCnpjLB, QRLbCNPJ,
// QRLbFantasia, two lines from y) and the work-site band's (QRLbNome_Local,
// QRLbCnpjLocalLB, QRLbSCNPJ).
void pCriaEmpresaFicha(RotulosFicha& R, Band* Banda, double y);
void pCriaLocalFicha(RotulosFicha& R, Band* ChildBandLocal);
// The address lines, two from y: QRLbEndereco, QRLbEnd_Nro,
// QRLbComplemento, QRLbBairro, QRLbMunicipio, QRLbUF, QRLbCep (with
// sPrefixo after "QRLb" in each name: a second address of the form).
void pCriaEnderecoFicha(RotulosFicha& R, Band* Banda, double y, const char* sPrefixo = "");
// Fills the client and work-site lines and the address from the current
// row: with a work site (ID_Local not 0) the site's band is dAlturaLocal
// high and the address is the site's (columns prefixed "S"), else the band
// is 0 high and the address is the client's. sTipoCliente and sTipoLocal
// name the columns of the person kinds.
void pPreencheEmpresaFicha(const RotulosFicha& R, ClientDataSet* Cds, Band* ChildBandLocal, double dAlturaLocal,
                           const QString& sTipoCliente, const QString& sTipoLocal);

// --- The forms' shared statements -------------------------------------------------------------
// A risk map's client, work site, PCMSO coordinator, the provider's technical
// responsible (Emp_Cfg.ID_RespTecnico) and the examining physician iID_Medico
// (0: none).
QString fSQLMapRiscoFicha(qint64 iID_MapRisco, qint64 iID_Medico);
// The same with the map and the physician as the parameters :ID_MapRisco and
// :ID_Medico, bound by the caller.
QString fSQLMapRiscoFichaParams();
// The convocation's reference rows, one per employee of a risk map's client
// (parameter :ID_MapRisco): ID_Empresa, ID_Cliente, Nome_Cliente,
// CNPJ_Cliente, ID_Funcionario, Nome_Funcionario, Raca, UF_RG and the
// company's technical responsible (Nome_RT ... UFNroRegistro_RT).
QString fSQLConvocacaoFicha();
// The provider company of a form's letterhead, bound as :ID_Empresa:
// NOME_EMPRESA, FANTASIA, NRO_DOCTO, IE_RG, CCM_NIT, TIPO_END, ENDERECO,
// END_NRO, COMPLEMENTO, BAIRRO, COD_MUNICIPIO, MUNICIPIO, CEP, UF, FONE1,
// FONE2, EMAIL, SITE and its Logotipop; no row without its settings.
extern const QString kSQLEmpresaFicha;
// Pieces of the statements: the client's and the work site's columns
// (client from C and M, site sLocal from CLS, CLSA and MS, its person kind
// as sTipoLocal), their joins (client sCliente, site sLocal), and a
// physician's columns of a role (Nome_<s>, NroCRM_<s>, UFCRM_<s>,
// MedNroRegistro_<s>, UFNroRegistro_<s>) from person and settings aliases.
QString fSQLColunasEmpresaLocal(const char* sLocal, const char* sTipoLocal);
QString fSQLJuncoesEmpresaLocal(const char* sCliente, const char* sLocal);
QString fSQLColunasMedico(const char* sPessoa, const char* sCfg, const char* sSufixo);
// The joins of the map CMR's coordinator (MC, CFGMC) and of its company's
// technical responsible (ECfg, RT, CFGRT).
extern const QString kSQLJuncoesCoordenadorRT;
// The provider company's questionnaire named by the Emp_Cfg column
// (ID_AnamExFisico, ID_AnamProntuario): ID_PergGrupo, ID_Pergunta, Grupo,
// Pergunta, RespostaSim, RespostaNao, Posicao (9999 without one). With a sex
// (0 male, 1 female) only the periodic groups and questions of that sex and
// of both.
QString fSQLQuestionarioFicha(const QString& sColuna, qint64 iID_Empresa, std::optional<int> iSexo = std::nullopt);
// An appointment with its employee, client, site, coordinator and technical
// responsible; with sColuna, one row per question of that questionnaire.
QString fSQLAgendamentoFicha(qint64 iID_Agendamento, const QString& sColuna = {});
// The appointment alone, named by the parameter :ID_Agendamento, bound by
// the caller.
QString fSQLAgendamentoFichaParams();

} // namespace vemo::packs
