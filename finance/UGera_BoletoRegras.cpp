#include "UGera_BoletoRegras.h"

#include "UGera_CNABRegras.h"

#include "bankcollection/cobranca/bkCampos.h"
#include "core/UFuncoesForm.h"
#include "platform/data/Currency.h"

#include <QDir>
#include <QFileInfo>

namespace vemo::finance {

using namespace cobranca;

namespace {

QString texto(const CampoBoleto& campo, const char* nome)
{
    return fTextoValorBoleto(campo(nome));
}

int inteiro(const CampoBoleto& campo, const char* nome)
{
    return campo(nome).toInt();
}

// An amount of the row as the title keeps it (four decimals, halves away
// from zero).
Currency valor(const CampoBoleto& campo, const char* nome)
{
    const QVariant v = campo(nome);
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>();
    return Currency::fromDouble(v.toDouble());
}

} // namespace

QString fTextoValorBoleto(const QVariant& v)
{
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (d == double(qint64(d)))
            return QString::number(qint64(d));
    }
    return v.toString().trimmed();
}

QString fRuaBoleto(const QString& sTipo_End, const QString& sEndereco)
{
    return sTipo_End.trimmed().isEmpty() ? sEndereco : sTipo_End.trimmed() + QLatin1Char(' ') + sEndereco;
}

QStringList fMensagemBoleto(const QString& sCod_NFes, const QString& sObs_Boleto)
{
    QStringList linhas;
    QString notas = sCod_NFes.trimmed();
    if (notas.endsWith(QLatin1Char(',')))
        notas.chop(1);
    if (!notas.isEmpty())
        linhas << notas;
    if (!sObs_Boleto.trimmed().isEmpty())
        linhas << sObs_Boleto;
    return linhas;
}

QString fEmailSacado(const QString& sEmail, const QString& sEmail_Copia)
{
    return sEmail_Copia.trimmed().isEmpty() ? sEmail.trimmed() : sEmail.trimmed() + QLatin1Char(';') + sEmail_Copia.trimmed();
}

namespace {

// A person of the slip from the columns of his prefix ("C" the beneficiary,
// "S" the payer: CCNPJ, CTipo_Pessoa, CTipo_End, CEndereco, CEnd_Nro,
// CBairro, CCep, CMunicipio, CUF; the payer's SComplemento too). The slip prints a
// document by TipoInscricaoSacador: without it a company beneficiary's CNPJ
// came out cut to a CPF.
void pPessoaBoleto(TbkPessoa& p, const CampoBoleto& c, const char* sNome, const char* sPrefixo)
{
    const auto campo = [&](const char* nome) {
        return texto(c, (QByteArray(sPrefixo) + nome).constData());
    };
    p.Nome = texto(c, sNome);
    p.NumeroCPFCGC = SomenteDigitos(campo("CNPJ"));
    p.TipoInscricao = fTipoInscricao(campo("Tipo_Pessoa").toInt());
    p.TipoInscricaoSacador = p.TipoInscricao;
    p.Endereco.Rua = fRuaBoleto(campo("Tipo_End"), campo("Endereco"));
    p.Endereco.Numero = campo("End_Nro");
    p.Endereco.Bairro = campo("Bairro");
    if (QByteArray(sPrefixo) == "S")
        p.Endereco.Complemento = campo("Complemento");
    p.Endereco.CEP = SomenteDigitos(campo("Cep"));
    p.Endereco.Cidade = campo("Municipio");
    p.Endereco.Estado = campo("UF");
}

} // namespace

void pPreencheTituloBoleto(TbkTitulo& t, const CampoBoleto& c)
{
    pPessoaBoleto(t.Cedente, c, "Nome_Cedente", "C");
    t.Cedente.Endereco.EMail = texto(c, "CEmail");
    t.Cedente.CodigoCedente = texto(c, "Ced_Codigo");
    t.Cedente.DigitoCodigoCedente = texto(c, "Ced_Digito");
    t.Cedente.ContaBancaria.Banco.SetCodigo(texto(c, "Cod_Banco"));
    t.Cedente.ContaBancaria.CodigoAgencia = texto(c, "Ag_Codigo");
    t.Cedente.ContaBancaria.DigitoAgencia = texto(c, "Ag_Digito");
    t.Cedente.ContaBancaria.NumeroConta = texto(c, "Cta_Numero");
    t.Cedente.ContaBancaria.DigitoConta = texto(c, "Cta_Digito");

    t.Carteira = texto(c, "Cod_Carteira");
    t.CarteiraVariacao = texto(c, "Cod_Variacao");
    t.NumeroConvenio = texto(c, "Nro_Contrato");

    pPessoaBoleto(t.Sacado, c, "Nome_Sacado", "S");
    t.Sacado.Endereco.EMail = fEmailSacado(texto(c, "SEmail"), texto(c, "SEmail_Copia"));

    const QDate vencimento = c("Dta_Vencimento").toDate();
    t.ValorDocumento = valor(c, "Vlr_Liquido");
    t.DataDocumento = c("Dta_Emissao").toDate();
    t.DataProcessamento = t.DataDocumento;
    t.DataVencimento = vencimento;
    t.NumeroDocumento = texto(c, "Nro_Docto") + QLatin1Char('-') + texto(c, "Parcela");
    t.NossoNumero = c("Nosso_Numero").isNull() ? QString() : QString::number(c("Nosso_Numero").toLongLong());

    const Currency abatAte = valor(c, "Abat_Ate");
    const int diasAbat = inteiro(c, "Dias_AbatAte");
    if (abatAte > Currency() && diasAbat > 0) {
        t.ValorAbatimento = abatAte;
        t.UniValorAbatimento = qint16(inteiro(c, "Uni_AbatAte"));
        t.DataAbatimento = vencimento.addDays(-diasAbat);
    } else {
        t.ValorAbatimento = valor(c, "Abat_AteVenc");
        t.UniValorAbatimento = qint16(inteiro(c, "Uni_AbatAteVenc"));
        t.DataAbatimento = QDate();
    }
    t.ValorDesconto = valor(c, "Desc_AteVenc");
    t.UniValorDesconto = qint16(inteiro(c, "Uni_DescAteVenc"));
    t.ValorMulta = valor(c, "Multa_AposVenc");
    t.UniValorMulta = qint16(inteiro(c, "Uni_MultaAposVenc"));
    t.ValorMoraJuros = valor(c, "Juros_DiaAtraso");
    t.UniValorMoraJuros = qint16(inteiro(c, "Uni_JurosDiaAtraso"));
    t.DiasParaProtesto = qint16(inteiro(c, "Dias_Protestar"));
    t.DataProtesto = t.DiasParaProtesto > 0 ? vencimento.addDays(t.DiasParaProtesto) : QDate();

    t.SeuNumero = QLatin1Char('Q') + texto(c, "ID_Titulo") + QLatin1Char('-') + texto(c, "Parcela");
    t.AceiteDocumento = inteiro(c, "Aceite_Docto") == 0 ? adSim : adNao;
    t.EspecieDocumento = fEspecieDocumento(inteiro(c, "ID_EspecieDocumento")).value_or(edOutros);
    t.EmissaoBoleto = inteiro(c, "Impr_Boleto") == 1 ? ebBancoEmite : ebClienteEmite;

    t.LocalPagamento = texto(c, "Local_Pgto");
    t.Instrucoes.clear();
    for (const char* instrucao : {"Instrucao1", "Instrucao2", "Instrucao3"}) {
        if (!texto(c, instrucao).isEmpty())
            t.Instrucoes << texto(c, instrucao);
    }
    t.Itens.clear();
    if (inteiro(c, "Orig_Registro") > 0) {
        for (const QString& item : c("Itens_Boleto").toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            t.Itens << item;
    }
    t.Mensagem = fMensagemBoleto(c("Cod_NFes").toString(), c("Obs_Boleto").toString());
}

QStringList fCorpoEmailBoleto(const QString& sNomeCedente)
{
    return {QStringLiteral("Prezado Cliente, em anexo estamos enviando o boleto bancário correspondente aos serviços "
                           "prestados pela ")
                + sNomeCedente + QLatin1Char('.'),
            QString(),
            QStringLiteral("Caso você já tenha efetuado o pagamento, favor desconsiderar esta mensagem. Obrigado por "
                           "sua atenção!"),
            QString(),
            QString(),
            QStringLiteral("Atenciosamente,"),
            QString(),
            QString(),
            QStringLiteral("Departamento Financeiro"),
            QString(),
            QString(),
            sNomeCedente,
            QString(),
            QString(),
            QString(),
            QStringLiteral("* Este e-mail foi enviado automaticamente pelo nosso Sistema. Favor não responder."),
            QStringLiteral("* Para visualização do arquivo é necessário ter instalado um leitor de arquivos PDF. Caso "
                           "você ainda não tenha, o download pode ser feito gratuitamente clicando aqui. "
                           "https://get.adobe.com/br/reader/")};
}

QString fArquivoPdfBoleto(const QString& sPastaPrograma, const QString& sNome_Sacado, const QString& sSCNPJ,
                          const QDate& dVencimento)
{
    QString nome;
    for (const QChar ch : sNome_Sacado) {
        if (ch.isLetterOrNumber() || ch == QLatin1Char(' ') || ch == QLatin1Char('.') || ch == QLatin1Char('-')
            || ch == QLatin1Char('_'))
            nome += ch;
    }
    QString pasta = sPastaPrograma;
    if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    return pasta + QStringLiteral("BOLETOS/") + dVencimento.toString(QStringLiteral("MMyyyy"))
           + QStringLiteral("/Boleto_") + nome.trimmed() + QLatin1Char('_') + SomenteDigitos(sSCNPJ)
           + QStringLiteral("_Venc_") + dVencimento.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".pdf");
}

QString fArquivoPdfUnico(const QString& sArquivo, const QString& sDocumento, QSet<QString>& Usados)
{
    QString arquivo = sArquivo;
    if (Usados.contains(arquivo)) {
        QString documento;
        for (const QChar ch : sDocumento) {
            if (ch.isDigit() || ch == QLatin1Char('-'))
                documento += ch;
        }
        arquivo.insert(arquivo.size() - 4, QLatin1Char('_') + documento);
    }
    Usados.insert(arquivo);
    return arquivo;
}

bool fLeParametrosBoleto(const QString& sHint, ParametrosBoleto& p)
{
    int posicao = 1;
    QString valor;
    bool ok[3] = {false, false, false};
    int* alvos[3] = {&p.iEmpresa, &p.iTitulo, &p.iParcela};
    for (int i = 0; i < 3; ++i) {
        pLerSQL_Where(posicao, valor, sHint);
        *alvos[i] = valor.trimmed().toInt(&ok[i]);
    }
    return ok[0] && ok[1] && ok[2];
}

QString fResumoBoletos(int iModo, const QList<ResultadoBoleto>& Resultados, int iMaxLinhas)
{
    QStringList falhas;
    for (const ResultadoBoleto& r : Resultados) {
        if (!r.sErro.isEmpty())
            falhas << QStringLiteral("Documento %1 - %2: %3").arg(r.sDocumento, r.sSacado, r.sErro);
    }
    const int feitos = int(Resultados.size() - falhas.size());
    // Where the PDFs went, in the order they were written.
    QStringList pastas;
    for (const ResultadoBoleto& r : Resultados) {
        if (!r.sErro.isEmpty() || r.sArquivo.isEmpty())
            continue;
        const QString pasta = QDir::toNativeSeparators(QFileInfo(r.sArquivo).absolutePath());
        if (!pastas.contains(pasta))
            pastas << pasta;
    }
    const QString ondeSalvos = pastas.isEmpty() ? QString()
                               : pastas.size() == 1 ? QStringLiteral("\nPasta: ") + pastas.first()
                                                    : QStringLiteral("\nPastas: ") + pastas.join(QStringLiteral("; "));
    if (falhas.isEmpty()) {
        if (iModo == mbEmail)
            return QStringLiteral("E-mail enviado com sucesso!");
        if (iModo == mbPdf)
            return QStringLiteral("Arquivo salvo com sucesso!. Quantidade: ") + QString::number(feitos) + ondeSalvos;
        return {};
    }
    if (Resultados.size() == 1)
        return Resultados.first().sErro;
    const QString feito = iModo == mbEmail ? QStringLiteral("enviado(s) por e-mail")
                          : iModo == mbPdf ? QStringLiteral("salvo(s) em PDF")
                          : iModo == mbImprimir ? QStringLiteral("impresso(s)")
                                                : QStringLiteral("visualizado(s)");
    QString texto = QStringLiteral("%1 de %2 boleto(s) %3. Os boletos abaixo falharam; corrija o que cada um "
                                   "informa e gere-os de novo:\n")
                        .arg(feitos)
                        .arg(Resultados.size())
                        .arg(feito);
    texto += falhas.mid(0, iMaxLinhas).join(QLatin1Char('\n'));
    if (falhas.size() > iMaxLinhas)
        texto += QStringLiteral("\n... e mais %1 boleto(s) não gerado(s).").arg(falhas.size() - iMaxLinhas);
    return texto + ondeSalvos;
}

} // namespace vemo::finance
