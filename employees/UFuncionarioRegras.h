#pragma once
// What the employee record decides, without a screen: which documents are
// required, the age and its limits, the checks at every save in their
// order, the link row's status, the occupation summary's texts, the
// admission check of the accident and absence tabs, and the lists of the
// combo boxes (the stored value is the item's index).

#include <QDate>
#include <QString>
#include <QStringList>

namespace vemo::employees {

// The employee context marker: 0 opened from the client record, 1 the
// employer is a client of the provider, 2 or 3 a partner's client.
// The CPF is required below 2 with the setting NroCPF_Obrig 0.
bool fCPFObrigatorio(int iMarcador, int iNroCPF_Obrig);
// The NIS likewise, for a client with eSocial (its setting 0) and a worker
// with bond ("Sem Vínculo" not ticked).
bool fNISObrigatorio(int iMarcador, int iNroCPF_Obrig, int ieSocialCliente, bool bSemVinculo);

// The age on dHoje as years "/" months ("35/4"); "" without a birth date.
QString fIdade(const QDate& dNascimento, const QDate& dHoje);
// The years before "/" lie between 14 and 90.
bool fIdadePermitida(const QString& sIdade);

struct DadosFuncionario {
    bool temNascimento = false;
    bool semVinculo = false;
    bool temCategoria = false;
    int nroDoctoObrig = 0;
    QString cpf;
    QString nis;
    bool nisAlterado = false;
    QString idade;
    bool idadeAlterada = false;
    bool profissionalTreinamento = false;
    bool temCBO = false;
    bool temFormacao = false;
};
// The first refusal of the employee's checks after the required fields
// (the birth date, the category of a worker without bond, the CPF of a
// principal holder, a changed NIS, a changed age, a training
// professional's CBO and background); "" when the employee may be saved.
QString fValidaFuncionario(const DadosFuncionario& d);

// The link row's Status at the save: 0 (confirmed) when "Pré-Cadastro" is
// open and cleared, else 1 (pre-registration).
int fStatusVinculo(bool bPreCadastroHabilitado, bool bPreCadastroMarcado);

// The occupation summary: "ATIVO", or "INATIVO" and the date when set.
QString fSituacaoFolha(int iSituacaoFolha, const QDate& dDesligamento);
// "Sim" for 0, "Não" for any other value (Estabilidade, Afastado).
QString fSimNao(int iValor);
// "Sim" and the start date for an employee on leave (0), else "Não".
QString fAfastadoTexto(int iAfastado, const QDate& dInicio);
QString fMembroCIPA(int iMembro);

// The admission check of the accident and absence tabs: the link row needs
// an occupation and, for an employee with bond, a registration number. The
// message lists what is missing; "" when nothing is.
QString fPendenciasAdmissao(bool bTemOcupacao, int iVinculo, const QString& sMatricula, const QString& sLinhaOcupacao);

// The country (Cod_Pais of the physical-person row): Brazil names the RG
// group "Registro Geral (RG)" and opens the birthplace; any other country
// "Registro Estrangeiro (RNE)", the birthplace locked. A country changed away
// from Brazil clears the birthplace at the save.
constexpr int kPaisBrasil = 105;
QString fRotuloGrupoRG(int iCod_Pais);
bool fNaturalidadeAberta(int iCod_Pais);
bool fLimpaNaturalidade(int iPaisMostrado, int iPaisAtual);

// Combo lists, index 0 first.
QStringList fItensSexo();
QStringList fItensEstCivil();
QStringList fItensTipoSanguineo();
QStringList fItensRaca();
QStringList fItensDeficiencia();
QStringList fItensEnqDeficiencia();
QStringList fItensCategoriaCNH();

// The quick registration: the CPF is open while the person is not the
// principal holder of a number or has none yet; required for a principal
// holder.
bool fCPFEditavelBasico(int iNroDocto_Obrig, const QString& sCPF);
bool fCPFObrigatorioBasico(int iNroDocto_Obrig);

} // namespace vemo::employees
