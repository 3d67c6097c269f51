#pragma once
// The texts and layout choices of the PPRA base document that depend on the
// data alone, as plain functions of the rows' values (tests/packages
// test_ppra_base.cpp holds them as tables). Yes/no flags hold 0 for yes and
// 1 for no; a null reads as neither.

#include "UPPRAComum.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vemo::packs {

inline const QString kTituloDocumentoPPRA = QStringLiteral("DOCUMENTO BASE DO PPRA");
inline const QString kSubtituloPPRA = QStringLiteral("PROGRAMA DE PREVENÇÃO DE RISCOS AMBIENTAIS");
inline const QString kTituloRelatorioPPRA = QStringLiteral("Vemo® q5 - Programa de Prevenção de Riscos Ambientais");
// 27 underscores: the date to write by hand.
inline const QString kDataEmBranco = QStringLiteral("___________________________");
inline const QString kVigenciaEmBranco = QStringLiteral("____/____/______  /  ____/____/______");
// Site names longer than this take two lines.
constexpr int kTamanhoNomeLocal = 65;

// "Página n de 29" of the report in position n (4 to 29); empty for 1 to 3.
QString fRotuloPaginaPPRA(int iPagina);

// --- Cover ---------------------------------------------------------------------------------
struct DadosCapa {
    QVariant FotoFachada; // Cli_MRAd.Foto_Fachada
    QVariant ID_Lotacao;  // null without a site
    QString SedeNome, LocalNome;
    QString NomeEmpresa, MunicipioEmpresa; // the provider
    QDate DtaIni, DtaFin;                  // null when not set
};
struct TextosCapa {
    bool BaixaFachada = false;
    QString Cliente, Local, Elaboracao, LocalData, Vigencia;
    // Vertical positions of the "VIGÊNCIA" caption, the years, the client
    // and the site texts, and of the facade picture.
    double TopoVigencia = 0, TopoAnos = 0, TopoCliente = 0, TopoLocal = 0, TopoFoto = 0;
};
// Where the cover's texts and photo go, and how the validity's years are
// joined: the PPRA's cover by default.
struct PosicoesCapa {
    double ComFoto[4] = {160, 187, 217, 277};  // caption, years, client, site with the facade photo
    double SemFoto[4] = {216, 243, 383, 445};  // without it
    double FotoSemLocal = 314, FotoComLocal = 354;
    QString SeparadorAnos = QStringLiteral(" / ");
};
TextosCapa fTextosCapa(const DadosCapa& d, const PosicoesCapa& p = PosicoesCapa());
// The provider's municipality + ", " + the date in words, or the blank line
// to write it.
QString fLocalData(const QString& sMunicipio, const QDate& dData);
// The site's id names a site (above 0).
bool fComLocal(const QVariant& ID_Lotacao);

// --- Summary -------------------------------------------------------------------------------
// The page of item 1.5: "Pág. 5" when the client has more than seven
// secondary activities, else "Pág. 4".
QString fPaginaResponsaveis(int iCNAESecundarios);
// Item 20 shows when the status read is above 0.
bool fMostraPontosAvaliacao(const QVariant& Status);

// --- Company identification (page 4) -------------------------------------------------------
// "CPF" (0), "CNPJ" (1), "CAEPF" (2), "CNO" (3); anything else "CNPJ".
QString fRotuloDocumento(const QVariant& TipoPessoa);
// Server side: a document number by the person kind, a postal code, a phone.
QString fSQLDocumentoFormatado(const QString& sTipo, const QString& sNumero);
QString fSQLCepFormatado(const QString& sCep);
QString fSQLFoneFormatado(const QString& sFone);
struct LayoutLocal {
    double Banda = 0;       // the site band's height (its frame shapes too)
    double AlturaNome = 0;  // the name label's height
    double TopoDocumento = 0; // the document caption, value and separating shape
};
// Without a site the band is 0 high; with one 43, or 61 with a name label
// 44 high and the document row at 43 when the name is longer than 65.
// The map of a programme with its client (SedeNome, SedeFantasia,
// SedeTipo_Pessoa, SedeNro_Docto, IE, CCM_NIT), its site (ID_Lotacao,
// LocalNome, LocalTipo_Pessoa, LocalNro_Docto), the address, postal code
// and phones of the client or of the site, the head counts, the facade
// photo flag, the CNAE and the CIPA group, and the programme's columns
// given (bound :ID_MapRisco); sJuncoes joins more tables to CMR.
QString fSQLMapaPrograma(const QString& sColunasPrograma, const QString& sJuncoes = {});
LayoutLocal fLayoutLocal(bool bComLocal, const QString& sLocalNome);
// The CNAE code with the mask "9999-9-99"; empty for a null code.
QString fCNAEFormatado(const QVariant& Cod_CNAE);
// The NR-5 table: thirteen brackets and the last column.
inline constexpr int kFaixasCIPA = 13;
struct LinhaCIPA {
    QVariant ID_CIPADimen, Qtde_Efetivos, Qtde_Suplentes, Efetivos_Acima, Suplentes_Acima;
};
struct TabelaCIPA {
    QStringList Efetivos, Suplentes; // kFaixasCIPA + 1 cells, the last "Acima de 10.000"
};
TabelaCIPA fTabelaCIPA(const QList<LinhaCIPA>& Linhas);
QStringList fFaixasCIPA(); // "0 a 19" ... "5001 a 10000"
// The "Grupo de Cipa" band of the company page (the PPRA's base document and
// its addendum): the group's code over the NR-5 sizing table, a pair of
// cells per employee bracket and the column for each 2,500 above 10,000.
struct BandaCIPA {
    Band* Banda = nullptr;
    ReportLabel* Grupo = nullptr;               // QRLbCod_CIPAGrupo
    QList<ReportLabel*> Efetivos, Suplentes;    // QRLbCIPAEfetivos1..14, QRLbCIPASuplentes1..14
};
BandaCIPA pCriaBandaCIPA(Band* Pai);
// Fills the band for the map's group (CdsPrograma's ID_CIPAGrupo and
// Cod_CIPAGrupo), reading its brackets into CdsCipaGrupo; a map without a
// group hides the band.
void pPreencheBandaCIPA(const BandaCIPA& b, ClientDataSet* CdsPrograma, ClientDataSet* CdsCipaGrupo);
// The list of secondary activities prints for a headquarters map (ID_Local
// 0) whose CNAE is the client's principal one, when there are any.
bool fMostraCNAESecundarios(int iLinhas, const QVariant& ID_Local, const QVariant& Cod_CNAE,
                            const QVariant& COD_CNAEPrincipal);

// --- Provider and responsibles (page 5) ----------------------------------------------------
QString fCaixaEmpresaFluxo(const QVariant& ID_Lotacao, const QString& sSedeNome, const QString& sLocalNome);
// A responsible professional's row of Cli_RespPPRA with Prof_Cfg and the
// client's Cli_Ad.
struct ProfissionalPPRA {
    QString Nome;
    QVariant EngSeguranca, MedCoordenador, Medico, TecSeguranca, TecnologoSeg, ID_Especialidade, IdeOCSeg;
    QString NroCreaSeg, UfCreaSeg, NroSSST, UfSSST, NroCRQ, NroCRM, UfCRM, UfNroRegistro;
    QVariant MedNroRegistro;
    QVariant Elaboracao;
    FlagsAssinatura Flags;
};
struct CargoRegistro {
    QString Cargo, Registro;
};
// The professional of the current row of a responsibles' dataset (the
// columns NOME, ENG_SEGURANCA, MED_COORDENADOR, MEDICO, ... ELABORACAO and
// the signature flags; those missing read as null).
ProfissionalPPRA fProfissionalCds(ClientDataSet* Cds);
// Page 5's "Cargo" and "Reg.Classe" by the first matching role.
CargoRegistro fCargoRegistroLista(const ProfissionalPPRA& p);
// "Elaboração do PPRA" when Elaboracao is 0, else empty.
QString fResponsabilidadeLista(const QVariant& Elaboracao);

// --- Closing paragraphs (page 28) ----------------------------------------------------------
QString fParagrafoVisita(const QDate& dLevantamento, const QString& sNome, const QString& sDocumento);
QString fParagrafoEncerramento(const QString& sElaborador);

// --- Signatures (page 29) ------------------------------------------------------------------
struct ColunaAssinatura {
    QString Nome, Registro, Cargo, Responsabilidade;
    bool Assinatura = false; // the scanned signature prints
    bool Linha = false;      // the signature shape shows
};
// A column of the signature block; the right column prints the name
// whatever role matched.
ColunaAssinatura fColunaAssinatura(const ProfissionalPPRA& p, bool bDireita);
// The rows of the block for n professionals: the indexes of the left and
// right columns (-1: empty right column).
QList<QPair<int, int>> fParesAssinatura(int n);
struct LinhaSublocacao {
    bool Visivel = false;
    double Altura = 0, Largura = 0;
};
// The "Sublocação:" line: hidden without a site; 44 high and 585 wide for
// a name longer than 65, else as designed (dAltura x dLargura).
LinhaSublocacao fLinhaSublocacao(bool bComLocal, const QString& sLocalNome, double dAltura, double dLargura);

} // namespace vemo::packs
