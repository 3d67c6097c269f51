#pragma once
// The rules of the absence record, its rectification and its medical
// certificates, without a screen: the fields the motive opens, the checks of
// a save in their order, the end of an absence, the rectification's motive
// and chain, the NTEP question, and the eSocial event command.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace vemo::employees {

// --- The motive ---------------------------------------------------------------------------------------------

// What the motive code opens (E: the form is editable).
struct CamposMotivo {
    bool acidenteTransito = false; // the traffic-accident kind group
    bool cnpjAberto = false;       // the cession/union CNPJ (required exactly then) and its onus
    bool sindical = false;         // "24": union mandate captions, remuneration onus instead of cession onus
    QString tituloGrupo;           // the group's caption
    QString rotuloCnpj;            // the CNPJ's label (its display label too)
};
CamposMotivo fCamposMotivo(const QString& sCodMotivo, bool bEditavel);

// The traffic-accident kind and the onus while their rows are edited: an
// open group with no value takes 1, a closed one 0.
int fValorGrupo(bool bAberto, int iAtual);

// --- Opening ------------------------------------------------------------------------------------------------

// eSocial of a new absence: 0 (reported) when the company, the client and the
// client's S-2230 setting all say yes ("0"), else 1.
int fESocialNovoAfastamento(const QString& sGerEveSocial, const QString& sClienteESocial, const QString& sGerEvS2230);
// Read-only: a locked record (eSocial 3) or one ended or deactivated.
bool fSomenteLeitura(int iESocial, int iStatus);

// --- Saving -------------------------------------------------------------------------------------------------

struct DadosValidacao {
    QStringList camposVazios; // "- " + label of each empty required field, absence then additional data
    QString codMotivo;
    QString observacao;
    int certificados = 0;
    QDate inicio;
    QDate hoje;               // the server's date
    bool retificacao = false;
    QDate inicioAnterior;     // a rectification: the rectified absence's start
};
// The problems of a save, in the order they are listed.
QStringList fValidaAfastamento(const DadosValidacao& d);

// The end of an absence: the refusal, if any ("A data do término não pode
// ser menor que a data do afastamento." / "... maior que a data do sistema.").
std::optional<QString> fErroTermino(const QDate& inicio, const QDate& termino, const QDate& hoje);

// --- Rectification ------------------------------------------------------------------------------------------

struct MotivoRetificacao {
    int id;
    QString codigo;
    QString descricao;
};
// The motive a rectification swaps to: "03" for an absence of motive id 1,
// else "01".
MotivoRetificacao fMotivoRetificacao(int iID_MotAfastAberto);
// The first absence of the chain: the rectified one when it is initial, else
// its own origin.
int fRegOrigem(int iTpRegistroAnt, int iID_Anterior, int iID_RegOrigemAnt);
// Whether the employee's latest absence not deactivated can be rectified
// (open, motive id 1 or 2).
bool fPodeRetificar(int iStatus, int iID_MotAfast);
// The process kind and number are open outside read-only mode when the
// origin is a review or a court order.
bool fProcessoAberto(bool bEditavel, int iOrigRetif);
QString fRotuloNumeroProcesso(int iTpProc);

// --- Certificates and NTEP -------------------------------------------------------------------------------

// The required fields of a certificate by its kind: external (ASO_Externo 0)
// needs the doctor's name, council number and state; internal the doctor.
struct ObrigatoriosAtestado {
    bool nmEmit, nrOc, ufOC, idMedico;
};
ObrigatoriosAtestado fObrigatoriosAtestado(int iASO_Externo);

// The NTEP question for a code (stored form, no point) found inside the
// interval CAT1..CAT2 of the CNAE (seven digits).
QString fPerguntaNTEP(const QString& sCodigo, const QString& sDescricao, const QString& sCnae, const QString& sCat1,
                      const QString& sCat2);
// "Sim" for Nexo 0, else "Não".
QString fTextoNexo(const QVariant& nexo);

// --- The eSocial event command ---------------------------------------------------------------------------

struct ValoresComando {
    int empresa = 0, cliente = 0, local = 0, funcionario = 0;
    int codEvento = 2230;
    int tipo = 1; // 1 start, 2 rectification, 3 end
    int registro = 0;
    int usuCad = 0;
    QString recibo; // kind 2: the rectified absence's receipt
};
// "e" + the ten values, each closed by ";".
QString fComandoEvento(const ValoresComando& v);

} // namespace vemo::employees
