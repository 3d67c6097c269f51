#pragma once
// The rules of opening an attendance, without a screen: the confirm's checks
// in their order (deceased, occupation older than the risk map, blocked
// company, overdue receivables, leave, stability, open attendance,
// admissional already done, change of function to the same place, the
// contract), the clinical forms' choice, the row's derived values and the
// opening command "I" + 26 values that rides on the apply as owner data.
//
// The checks read the server only when they get to a read: each read is a
// function the dialog gives (the tests give tables), called in the order of
// the checks, so a refusal stops before the reads that follow it.

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace vemo::clinic {

// Attendance kinds (Tipo_Exame).
enum TipoExame : int {
    teAdmissional = 2,
    tePeriodico = 3,
    teRetornoTrabalho = 4,
    teMudancaFuncao = 5,
    teDemissional = 6,
    teMonitoracao = 7,
    teComplementares = 8,
};

// Attendance regime of the client (Atendimento): 0 contract, 1 walk-in.
enum RegimeAtendimento : int { raContrato = 0, raAvulso = 1, raParceiro = 2 };

// The employee's status row (fStatus_Funcionario); existe false: an employee
// without admission.
struct StatusFuncionario {
    bool existe = false;
    QString status;      // admission status, "0" active
    QString obito;       // "0" deceased
    QString afastado;    // "0" on leave
    QVariant idAdmissao; // null when none
    int idEstabilidade = 0;
    int idLotacao = 0;
    bool admissaoAtiva() const { return existe && status == QStringLiteral("0"); }
};

// The employee's current occupation, when the site shown is it.
struct OcupacaoAtual {
    int idLocal = 0;
    int idLotacao = 0;
    int idCargo = 0;
    QVariant idMapRisco;    // null: registered without map
    QVariant idMapRiscoSub; // the site's map
    QVariant idOcupacao;
};

// A contract as the check reads it (site configuration or client settings).
struct ContratoLido {
    QString status; // "0" active; empty: no contract row
    QDate fim;      // invalid: no end date
    int idEmpresa = 0;
};

// What the confirm knows before it reads anything.
struct DadosConfirmacao {
    int tipoExame = teAdmissional;
    int atendimento = raContrato; // the client's regime
    bool fonteOcupacao = false;   // the site shown is the employee's occupation
    StatusFuncionario status;
    OcupacaoAtual ocupacao;
    QVariant mapaCliente;         // the client's ID_MapRisco
    QString bloqueado;            // the client's Bloqueado, "0" blocked
    QString bloqueadoParceiro;    // a partner attendance: the partner's Bloqueado, "0" blocked
    QString bloqCliInadimpl;      // setting, "0" blocks defaulting clients
    int diasBloqCli = 0;          // grace days
    int idLocal = 0;              // the site shown (0 the head office)
    int idLotacao = 0;            // the workplace and position chosen
    int idCargo = 0;
    int contratoLocal = 0;        // the site's ID_Contrato (site list) or the occupation's
    int contratoCliente = 0;      // the client's ID_Contrato
    QDate hoje;
};

// The reads of the checks, called only when a check gets to them.
struct LeiturasConfirmacao {
    // The position of the occupation in the map (empty: not there).
    std::function<QString(int iMapa)> cargoNoMapa;
    // Days overdue of the client's oldest open receivable instalment (none: no instalment).
    std::function<std::optional<int>()> diasAtraso;
    // The id of an open attendance of the employee (empty: none).
    std::function<QString()> atendimentoAberto;
    // The id of an attendance of the admission (empty: none).
    std::function<QString(int iAdmissao)> atendimentoDaAdmissao;
    // The employee already holds the site, workplace and position chosen.
    std::function<bool()> mesmoLugar;
    // The contract of the site shown (its configuration) and of the client.
    std::function<ContratoLido()> contratoLocal;
    std::function<ContratoLido()> contratoCliente;
    // A yes/no question; false stops silently.
    std::function<bool(const QString&)> pergunta;
};

struct ResultadoConfirmacao {
    enum Tipo {
        Segue,             // every check passed
        Recusa,            // refused with the message
        Desistiu,          // a question answered No
        AtendimentoAberto, // information box with the message, then the dialog closes (result 2)
    };
    Tipo tipo = Segue;
    QString mensagem;
    QString parOcupacao = QStringLiteral("0;0"); // values 15-16 of the command
    // The map in which an occupation registered before it was found: the
    // attendance's map (the occupation has none).
    QVariant mapaOcupacao;
    int empresaContrato = 0; // the company of the contract found (0: none)
};

// The checks after the site, workplace and position and the alerts, in
// their order; the first refusal ends them.
ResultadoConfirmacao fVerificaConfirmacao(const DadosConfirmacao& d, const LeiturasConfirmacao& l);

// Overdue days against the grace days: blocked when above them (above 1
// with a grace of 0 or less); no instalment never blocks.
bool fBloqueioInadimplencia(std::optional<int> diasAtraso, int iDiasBloqCli);

// --- The row ------------------------------------------------------------------------------------------------

// ordExame: 1 admissional, 2 any other kind.
int fOrdExame(int iTipoExame);
// Lota_Nova: 0 for a change of function, or an admissional without
// admission on the row; else 1 (a new occupation is not to be made).
int fLotaNova(int iTipoExame, const QVariant& idAdmissaoLinha);
// eSocial of the row: 0 when the setting and the client both say yes ("0").
int fESocialAtendimento(const QString& sGerEveSocial, const QString& sESocialCliente);

// The clinical form settings of a source (the site's configuration, the
// client's settings or the logged company).
struct FormulariosFonte {
    int tipoProntuario = 0, tipoExFisico = 0, tipoASO = 0; // 0: the logged company's forms
    QVariant idAnamProntuario, idFrmProntuario, idAnamExFisico, idFrmExFisico, idFrmASO;
};
struct FormulariosEscolhidos {
    QVariant idFrmProntuario, idFrmExFisico, idFrmASO;
    QVariant idAnamProntuario, idAnamExFisico; // values 8 and 10 of the command
};
// Each form from the source when its kind is not 0, else the company's.
FormulariosEscolhidos fEscolheFormularios(const FormulariosFonte& Fonte, const FormulariosFonte& Empresa);

// --- The opening command ------------------------------------------------------------------------------------

// A value of a clinic command as it is written: empty when null, a date
// dd/MM/yyyy whatever the locale, else its text.
QString fTextoComando(const QVariant& v);

// The 26 values, in their order; a null value is written empty.
struct ComandoAbertura {
    QVariant idEmpresa, tipoExame, semExameMedico, idUnidAtend, idFuncionario, statusAdmissao, idAtendimento;
    QVariant idAnamProntuario, idFrmProntuario, idAnamExFisico;
    QVariant idCliente, idLocal, idContrato, idMapRisco;
    QString parOcupacao = QStringLiteral("0;0"); // ID_Admissao;ID_Ocupacao
    QVariant idLotacao, idCargo, atendimento, eSocial, ordExame, origem, app, valExCompl, valDemReint, idUsuario;
};
// "I" + the values, each followed by ";" (dates, where a value is one,
// dd/MM/yyyy whatever the locale).
QString fComandoAbertura(const ComandoAbertura& c);

} // namespace vemo::clinic
