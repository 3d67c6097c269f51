#pragma once
// The exam table of the occupational health certificate for a convocation
// (one employee of the batch) and for an appointment: which exams the risk
// map asks of the employee's environment and position, and the texts of
// their rows (procedure, date, validity).

#include "packages/support/UFuncoes_Packs.h" // FaixasConvocacao

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

namespace vemo {
class ClientDataSet;
} // namespace vemo

namespace vemo::packs {

// One exam as a row of the certificate's table prints it.
struct LinhaExameASO {
    QString Procedimento; // "(" + code + ")    " + name, or blanks + name without a code
    QString Data;         // "___/___/____", a date, "Solicitado", "Não Realizado"
    QString Validade;     // "12 meses", "1 mês", "90 dias", "-", or empty
    QString Nome;         // the exam's name alone (its length decides one or two table lines)
};

// Table lines a procedure takes: 2 when the exam's name is longer than 46
// characters, else 1.
int fLinhasExameASO(const QString& sNome);

// The exam's validity in months for an employee of iIdade years; exam 4
// (the return-to-work exam) has none when the setting RetTrabConvoca is 1.
int fValidadeFaixaIdade(const FaixasConvocacao& f, int iIdade, int iID_Exame, int iRetTrabConvoca);

// The exam rows of the convocation (variant 1) and of the appointment
// (variant 2). The map's exam rows of an environment and position are read
// once per print run through the package data module (DM1) into
// CdsExamesConvoc and kept by (map, environment, position): a batch of
// thousands of employees sharing a few positions asks the server a few
// times only. Statements bind their values.
class ExamesVariantesASO {
public:
    explicit ExamesVariantesASO(ClientDataSet* CdsExamesConvoc);

    // Variant 1: the exams of the map's environment and position marked for
    // the periodic exam, with the validity by the employee's age on dHoje;
    // sDataExame (may be empty) replaces the date placeholder.
    QList<LinhaExameASO> fConvocacao(int iID_MapRisco, int iID_Lotacao, int iID_Cargo, const QDate& dNascimento,
                                     const QDate& dHoje, const QString& sDataExame);
    // Variant 2: the exams the appointment on the current row of CdsASOEmail
    // requires (its columns ID_Agendamento, ID_Cliente, ID_Local,
    // ID_Funcionario, ID_MapRisco, ID_Lotacao, ID_Cargo, Tipo_Exame, Sexo,
    // Dta_Nascimento, Dta_Agendamento, Aproveit_Exame), with exam reuse when
    // the client reuses exams.
    QList<LinhaExameASO> fAgendamento(ClientDataSet* CdsASOEmail, const QString& sDataExame);

    // Forgets what was kept (a new print run).
    void Limpa();

    // One exam row of the map (environment and position), as read.
    struct ExameMapa {
        int ID_Exame = 0;
        QString Nome;
        QString Codigo;           // procRealizado
        int Sexo = 2;             // the product's: 0, 1, or 2 both
        int Status = 0;           // 0 active in the PCMSO in force, 1 not
        int Obrig_Dem = 1;        // 0 obligatory at dismissal
        int Flags[5] = {1, 1, 1, 1, 1}; // Admissional .. Demissional (0 asked)
        FaixasConvocacao Faixas;
        int RetTrabConvoca = 0;   // settings of company 1
        int Val_ExCompl = 0;
    };
    // The map's exam rows of the environment and position, in name order,
    // read once per run.
    const QList<ExameMapa>& fExamesMapa(int iID_MapRisco, int iID_Lotacao, int iID_Cargo);

    // The employee's latest earlier result of each exam at the client and
    // site (occupational attendances before the dismissal kind, results
    // normal or altered, done before dData), by fChaveAnterior of the exam.
    struct ResultadoAnterior {
        QDate data;
        int validade = 0; // months; 0 none
    };
    QHash<int, ResultadoAnterior> fResultadosAnteriores(int iID_Cliente, int iID_Funcionario, int iID_Local,
                                                        const QDate& dData);
    // The clinical exams 1 to 5 are one exam when an earlier result is
    // looked up.
    static int fChaveAnterior(int iID_Exame);

private:
    ClientDataSet* m_cds;
    // The map's exam rows by "map;environment;position", for the run.
    QHash<QString, QList<ExameMapa>> m_mapa;
};

} // namespace vemo::packs
