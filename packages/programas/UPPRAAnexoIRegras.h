#pragma once
// The texts of the PPRA annex I evaluation table that depend on the data
// alone: codes, times, labels, list lines and the frame heights of the long
// labels. No report, no server.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vemo {
class ClientDataSet;
}

namespace vemo::packs {

// A time stored as hours and minutes in one number (hhmm, 730 = 07:30) as
// "hh:mm"; empty for a null value.
QString fHoraMinuto(const QVariant& hhmm);
// A stored number as it stands, with the decimal comma (12, 3,5); empty for
// a null.
QString fNumero(const QVariant& valor);

// Exposure frequency: 0 "N/A", 1 "Eventual", 2 "Intermitente", 3 "Permanente".
QString fFrequenciaExposicao(const QVariant& codigo);
// Exposure type (intensity): 0 "N/A", 1 "Baixa", 2 "Média", 3 "Alta".
QString fIntensidadeExposicao(const QVariant& codigo);
// Degree of risk: 0 "N/A", 1 "Baixo", 2 "Médio", 3 "Alto", 4 "Iminente".
QString fGrauRisco(const QVariant& codigo);
// Protective equipment's efficacy: "S" for 0, "N" for anything else.
QString fEficaz(const QVariant& codigo);
// A photo flag: 0 means the photo is stored.
bool fFotoGuardada(const QVariant& flag);

// The position's activity by TIPO_ATIVLEV: 0 the surveyed text, 1 the CBO
// family's description, any other value none.
QString fAtividadeCargo(const QVariant& tipo, const QString& sAtivLev, const QString& sAtivCBO);
// The working time: TIPO_JORNADA 0 the daily time "hh:mm (hh:mm)"; else the
// shift regime X × Y by its unit (0 hours "hh:mm X hh:mm Em Horas (hh:mm)",
// 1 "X X Y Em Dias", 2 "X X Y Em Meses", other "X X Y"), empty when either
// side is missing.
QString fJornadaCargo(const QVariant& tipoJornada, const QVariant& jornadaDiaria, const QVariant& tipoReveza,
                      const QVariant& revezaX, const QVariant& revezaY);
// A CBO code with its mask "9999-99" (the code as stored when it is not six
// digits).
QString fCodigoCBO(const QString& sCodigo);
// A measured value and its unit: value + " " + unit, or "N/A" without value.
QString fValorUnidade(const QVariant& valor, const QString& sUnidade);
// A text or "N/A" when empty.
QString fOuNA(const QString& sTexto);
// "Limite de Tolerância" for Tipo_Limite 0, else "Mínimo Exigido".
QString fTituloLimite(const QVariant& tipoLimite);
// A description followed by its code in brackets: "Moldagem (A01)".
QString fRotuloCodigo(const QString& sDescricao, const QString& sCodigo);

// Height of the title frame of an environment's or position's label: 44
// above 61 characters, else 22.
int fAlturaRotuloBloco(const QString& sRotulo);
// Height of the agent's title frame and the top of its text: above 140
// characters 60 (at 20), above 71 40 (at 10), else 22 (at 2).
struct AlturaAgente {
    int altura;
    int topo;
};
AlturaAgente fAlturaRotuloAgente(const QString& sRotulo);

// A list's number ("00" format).
QString fNumeroItem(int iNumero);
// A control measure's line: number, seven spaces, description.
QString fLinhaMedida(int iNumero, const QString& sDescricao);
// A list read across two columns: odd numbers left, even numbers right.
struct ListaDuasColunas {
    QStringList numerosEsquerda, descricoesEsquerda, numerosDireita, descricoesDireita;
};
ListaDuasColunas fListaDuasColunas(const QStringList& descricoes);

// A photo's file: "LT" + environment + ("CG" + position) + "_0n.jpg"
// (position 0: the environment's own).
QString fArquivoFoto(qint64 iID_Lotacao, qint64 iID_Cargo, int iFoto);
// The folder of a map's photos: "Documentos\ID_CLI<client>\PPRA\ID_MR<map>".
QString fPastaFotos(qint64 iID_Cliente, qint64 iID_MapRisco);

// The rows of a loaded dataset grouped by the values of its key fields
// (whole numbers, or texts), so
// that each row of the table finds its detail rows without going through
// the whole dataset: the view positions (1-based RecNo) of each key.
class IndiceLinhas {
public:
    IndiceLinhas() = default;
    // Reads the dataset once, in its order; keys "ID_MapRisco;ID_Lotacao".
    IndiceLinhas(ClientDataSet* Cds, const QString& sChaves);
    // The positions whose key fields equal the given values, in order.
    QList<int> Linhas(const QVariantList& valores) const;

private:
    static QString chave(const QVariantList& valores);
    QHash<QString, QList<int>> m_linhas;
};

} // namespace vemo::packs

// --- The addendum's evaluation table ---------------------------------------------------------
namespace vemo::packs {

// Where an environment's or position's row comes from: "Levantamento
// Inicial" when its survey, creation and addendum option are all 0, else
// "Adendo " + its ID_Adendo when above 0, else + its ID_AdendoSeq.
QString fOrigemBloco(const QVariant& ID_Levantamento, const QVariant& ID_Adendo, const QVariant& ID_AdendoSeq,
                     const QVariant& Opc_Adendo);
// A risk's: "Levantamento Inicial" as above, else "Adendo " + its
// ID_AdendoSeq, or its ID_Levantamento when that is null.
QString fOrigemRisco(const QVariant& ID_Levantamento, const QVariant& ID_Adendo, const QVariant& ID_AdendoSeq,
                     const QVariant& Opc_Adendo);
// An environment's (and a position's) status in the addendum: option 0
// "Mantido" when its survey is below the one that took it up, else
// "Incluído"; any other option "Excluído".
QString fStatusBloco(const QVariant& Opc_Adendo, const QVariant& ID_Levantamento, const QVariant& ID_AdendoSeq);
// A position's: the risk's ID_AdendoSeq as text when the position's is
// null, else the environment's rule on the position's columns.
QString fStatusCargo(const QVariant& Opc_Adendo, const QVariant& ID_Levantamento, const QVariant& ID_AdendoSeq,
                     const QVariant& ID_AdendoSeqRisco);
// A risk's: "Excluído" with its environment or position excluded
// (bBlocoExcluido) or with an option other than 0; else "Mantido" when its
// survey differs from the one that took the position up, else "Incluído".
QString fStatusRisco(const QVariant& Opc_Adendo, const QVariant& ID_Levantamento, const QVariant& ID_AdendoSeqCargo,
                     bool bBlocoExcluido = false);

// Frequency, exposure type and degree print "N/A" whatever their codes for
// technique 12 with a unit other than "QUALITATIVA" (any case), for
// technique and unit both 0, and for the risk group 6.
bool fNaoAplicavelAdendo(const QVariant& ID_TecUtilizada, const QString& sUnidade, const QVariant& ID_UniMedida,
                         const QVariant& ID_Risco);
// The level obtained: both levels "n1 à n2 unit"; else as the base table.
QString fNivelObtidoAdendo(const QVariant& Nivel1, const QVariant& Nivel2, const QString& sUnidade);
// The agent's frame: 22, 44 above 61 characters, 66 above 122.
int fAlturaAgenteAdendo(const QString& sRotulo);
// The page header's addendum label: "NºADENDO: " + number + " – DATA ADENDO: "
// + date; empty without a survey date or with addendum 0.
QString fRotuloAdendoAnexo(const QVariant& ID_Adendo, const QVariant& Dta_LevAdendo);
// The complement band: 28 for fewer than two lines, else the text's height
// less 5.
int fAlturaComplementoAdendo(int iLinhas, int iAlturaTexto);

} // namespace vemo::packs
