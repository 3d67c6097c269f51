#include "UFuncionarioRegras.h"

#include "core/rules/UDocumentos.h"

namespace vemo::employees {

bool fCPFObrigatorio(int iMarcador, int iNroCPF_Obrig)
{
    return iMarcador < 2 && iNroCPF_Obrig == 0;
}

bool fNISObrigatorio(int iMarcador, int iNroCPF_Obrig, int ieSocialCliente, bool bSemVinculo)
{
    return fCPFObrigatorio(iMarcador, iNroCPF_Obrig) && ieSocialCliente == 0 && !bSemVinculo;
}

QString fIdade(const QDate& dNascimento, const QDate& dHoje)
{
    if (!dNascimento.isValid() || !dHoje.isValid())
        return QString();
    int meses = (dHoje.year() - dNascimento.year()) * 12 + dHoje.month() - dNascimento.month();
    if (dHoje.day() < dNascimento.day())
        --meses;
    if (meses < 0)
        meses = 0;
    return QStringLiteral("%1/%2").arg(meses / 12).arg(meses % 12);
}

bool fIdadePermitida(const QString& sIdade)
{
    bool ok = false;
    const int anos = sIdade.section(u'/', 0, 0).trimmed().toInt(&ok);
    return ok && anos >= 14 && anos <= 90;
}

QString fValidaFuncionario(const DadosFuncionario& d)
{
    if (!d.temNascimento)
        return QStringLiteral("É obrigatório o preenchimento da data de nascimento.");
    if (d.semVinculo && !d.temCategoria)
        return QStringLiteral("É obrigatório o preenchimento do código da categoria do trabalhador.");
    if (d.nroDoctoObrig == 0 && d.cpf.trimmed().isEmpty())
        return QStringLiteral("É obrigatório o preenchimento do CPF.");
    if (d.nisAlterado && !d.nis.trimmed().isEmpty() && !fPISValido(d.nis))
        return QStringLiteral("Número do PIS inválido!");
    if (d.idadeAlterada && !fIdadePermitida(d.idade))
        return QStringLiteral("Não é permitido cadastrar funcionário menor de 14 "
                              "(De 14 a 16 para jovem aprendiz) ou "
                              "maior de 90 anos.");
    if (d.profissionalTreinamento && !d.temCBO)
        return QStringLiteral("É obrigatório o preenchimento do CBO Classificação "
                              "Brasileira de Ocupaçôes");
    if (d.profissionalTreinamento && !d.temFormacao)
        return QStringLiteral("É obrigatório o preenchimento da formação do "
                              "profissional responsável pelo treinamento "
                              "e capacitação.");
    return QString();
}

QString fRotuloGrupoRG(int iCod_Pais)
{
    return fNaturalidadeAberta(iCod_Pais) ? QStringLiteral("Registro Geral (RG)")
                                          : QStringLiteral("Registro Estrangeiro (RNE)");
}

bool fNaturalidadeAberta(int iCod_Pais)
{
    return iCod_Pais == kPaisBrasil;
}

bool fLimpaNaturalidade(int iPaisMostrado, int iPaisAtual)
{
    return iPaisMostrado == kPaisBrasil && iPaisAtual != kPaisBrasil;
}

int fStatusVinculo(bool bPreCadastroHabilitado, bool bPreCadastroMarcado)
{
    return bPreCadastroHabilitado && !bPreCadastroMarcado ? 0 : 1;
}

QString fSituacaoFolha(int iSituacaoFolha, const QDate& dDesligamento)
{
    if (iSituacaoFolha != 1)
        return QStringLiteral("ATIVO");
    if (!dDesligamento.isValid())
        return QStringLiteral("INATIVO");
    return QStringLiteral("INATIVO ") + dDesligamento.toString(QStringLiteral("dd/MM/yyyy"));
}

QString fSimNao(int iValor)
{
    return iValor == 0 ? QStringLiteral("Sim") : QStringLiteral("Não");
}

QString fAfastadoTexto(int iAfastado, const QDate& dInicio)
{
    if (iAfastado != 0)
        return QStringLiteral("Não");
    if (!dInicio.isValid())
        return QStringLiteral("Sim");
    return QStringLiteral("Sim ") + dInicio.toString(QStringLiteral("dd/MM/yyyy"));
}

QString fMembroCIPA(int iMembro)
{
    static const QStringList itens = {QStringLiteral("Não Aplicável"), QStringLiteral("Designado"),
                                      QStringLiteral("Efetivo"), QStringLiteral("Suplente")};
    return iMembro >= 0 && iMembro < itens.size() ? itens[iMembro] : QString();
}

QString fPendenciasAdmissao(bool bTemOcupacao, int iVinculo, const QString& sMatricula, const QString& sLinhaOcupacao)
{
    QString faltas;
    if (!bTemOcupacao)
        faltas += sLinhaOcupacao + u'\r';
    if (iVinculo == 0 && sMatricula.trimmed().isEmpty())
        faltas += QStringLiteral("- Número de Matrícula") + u'\r';
    if (faltas.isEmpty())
        return QString();
    return QStringLiteral("É obrigatório o preenchimento dentro do Registro de "
                          "Admissão dos seguintes campos:")
           + u'\r' + faltas;
}

QStringList fItensSexo()
{
    return {QStringLiteral("Masculino"), QStringLiteral("Feminino")};
}

QStringList fItensEstCivil()
{
    return {QStringLiteral("Não Informado"), QStringLiteral("Solteiro(a)"), QStringLiteral("Casado(a)"),
            QStringLiteral("Viúvo(a)"),      QStringLiteral("Separado(a)"), QStringLiteral("Divorciado(a)"),
            QStringLiteral("Outro")};
}

QStringList fItensTipoSanguineo()
{
    return {QStringLiteral("Não Informado"),
            QStringLiteral("A+"),
            QStringLiteral("A-"),
            QStringLiteral("B+"),
            QStringLiteral("B-"),
            QStringLiteral("O+"),
            QStringLiteral("O-"),
            QStringLiteral("AB+"),
            QStringLiteral("AB-")};
}

QStringList fItensRaca()
{
    return {QStringLiteral("Não Informado"), QStringLiteral("Branca"), QStringLiteral("Negra"), QStringLiteral("Parda"),
            QStringLiteral("Amarela")};
}

QStringList fItensDeficiencia()
{
    return {QStringLiteral("Não Aplicável"), QStringLiteral("BR - Beneficiário Reabilitado "),
            QStringLiteral("PDH - Portador de Deficiência Habilitado")};
}

QStringList fItensEnqDeficiencia()
{
    return {QStringLiteral("Física"), QStringLiteral("Auditiva"), QStringLiteral("Visual"), QStringLiteral("Mental"),
            QStringLiteral("Múltipla")};
}

QStringList fItensCategoriaCNH()
{
    return {QStringLiteral("Não Aplicável"),
            QStringLiteral("A"),
            QStringLiteral("B"),
            QStringLiteral("A,B"),
            QStringLiteral("C"),
            QStringLiteral("A,C"),
            QStringLiteral("D"),
            QStringLiteral("A,D"),
            QStringLiteral("E"),
            QStringLiteral("A,E")};
}

bool fCPFEditavelBasico(int iNroDocto_Obrig, const QString& sCPF)
{
    return iNroDocto_Obrig > 0 || sCPF.trimmed().isEmpty();
}

bool fCPFObrigatorioBasico(int iNroDocto_Obrig)
{
    return iNroDocto_Obrig == 0;
}

} // namespace vemo::employees
