#pragma once
// The slips' suites against a real server: the provider company as the
// beneficiary of a bank-001 account with its collection settings, a
// natural-person payer without company data (his own address), a company
// payer whose company data carry another address and whose client notes a
// finance copy address, and receivable instalments of the invoicing batch
// kLote (and one of another batch).

#include "FinanceiroTestSupport.h"

namespace vemo::test {

inline QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

constexpr int kBoletoConta = 85;
constexpr int kBoletoCarteira = 8501;
constexpr int kPessoaFisica = 8511;
constexpr int kPessoaJuridica = 8512;
constexpr int kLote = 8590;
constexpr int kOutroLote = 8591;

class BoletosServidor : public FinanceiroServidor {
protected:
    void SetUp() override
    {
        FinanceiroServidor::SetUp();
        sql(QStringLiteral("DELETE FROM Titulos"));
        sql(QStringLiteral("UPDATE Pessoas SET Nro_Docto = '45723174000110', Tipo_Pessoa = 1, Tipo_End = 'Av.',"
                           " Endereco = 'Paulista', End_Nro = '1000', Bairro = 'Bela Vista', Cep = '01310100', UF = 'SP',"
                           " Cod_Municipio = 3550308, Fone1 = '1133334444', Email = 'financeiro@clinica.exemplo.com.br'"
                           " WHERE ID_Pessoa = 1"));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Nro_Docto, Tipo_Pessoa, Cliente, Status, Tipo_End,"
                           " Endereco, End_Nro, Bairro, Cep, UF, Cod_Municipio, Email) VALUES"
                           " (%1, 'João da Silva', '52998224725', 0, 1, 0, 'R.', 'das Flores', '12', 'Centro',"
                           " '01001000', 'SP', 3550308, 'joao@pessoa.exemplo.com.br'),"
                           " (%2, 'Indústria Modelo S.A.', '44555666000199', 1, 1, 0, 'R.', 'Antiga', '1', 'Velho',"
                           " '02002000', 'SP', 3550308, 'geral@modelo.exemplo.com.br')"
                           " ON CONFLICT (ID_Pessoa) DO UPDATE SET Email = EXCLUDED.Email")
                .arg(kPessoaFisica)
                .arg(kPessoaJuridica));
        sql(QStringLiteral("INSERT INTO Pess_Juridica (ID_Pessoa, Tipo_End, Endereco, End_Nro, Bairro, Cep, UF,"
                           " Cod_Municipio, Email) VALUES (%1, 'Av.', 'Industrial', '500', 'Distrito', '09000000', 'SP',"
                           " 3548708, 'financeiro@modelo.exemplo.com.br') ON CONFLICT DO NOTHING")
                .arg(kPessoaJuridica));
        sql(QStringLiteral("INSERT INTO Cli_Obs (ID_Cliente, Email_Financeiro) VALUES (%1, 'contas@modelo.exemplo.com.br')"
                           " ON CONFLICT DO NOTHING")
                .arg(kPessoaJuridica));
        sql(QStringLiteral("INSERT INTO Banc_Carteiras (ID_Carteira, Cod_Banco, Cod_Carteira, Cod_Variacao, Descricao)"
                           " VALUES (%1, '001', '17', '019', 'Cobrança Simples') ON CONFLICT DO NOTHING")
                .arg(kBoletoCarteira));
        sql(QStringLiteral("INSERT INTO Cta_Bancarias (ID_CtaBancaria, Tipo_CtaBancaria, Cod_Banco, Ag_Codigo, Ag_Digito,"
                           " Cta_Numero, Cta_Digito, Ced_Codigo, Ced_Digito, Nro_Contrato, ID_Correntista, ID_Carteira)"
                           " VALUES (%1, 1, '001', '1234', '5', '98765', '4', '445566', '7', 1234567, 1, %2)"
                           " ON CONFLICT DO NOTHING")
                .arg(kBoletoConta)
                .arg(kBoletoCarteira));
        sql(QStringLiteral("INSERT INTO Cta_BancCfg (ID_CtaBancaria, Local_Pgto, Instrucao1, Instrucao3) VALUES"
                           " (%1, 'Pagável em qualquer banco até o vencimento', 'Não receber após 30 dias',"
                           " 'Multa de 2% após o vencimento') ON CONFLICT DO NOTHING")
                .arg(kBoletoConta));
        // Title 8511 of the natural person (one instalment of the batch),
        // 8512 of the company (two of the batch), 8513 of the company in
        // another batch, 8514 a payable of the batch.
        titulo(8511, kPessoaFisica, 7001, 1, {{1, kLote, 101, "150.00"}});
        titulo(8512, kPessoaJuridica, 7002, 1, {{1, kLote, 102, "1234.56"}, {2, kLote, 103, "1234.56"}});
        titulo(8513, kPessoaJuridica, 7003, 1, {{1, kOutroLote, 104, "99.00"}});
        titulo(8514, kPessoaJuridica, 7004, 0, {{1, kLote, 0, "10.00"}});
    }

    struct ParcelaTeste {
        int parcela;
        int lote;
        int nossoNumero;
        const char* valor;
    };
    static void titulo(int id, int pessoa, int documento, int tipo, const QList<ParcelaTeste>& parcelas)
    {
        sql(QStringLiteral("INSERT INTO Titulos (ID_Empresa, ID_Titulo, ID_Pessoa, Nro_Docto, Dta_Emissao, Vlr_Titulo,"
                           " Tipo_Titulo, Operacao, Orig_Registro) VALUES (1, %1, %2, %3, '2024-02-05', 0, %4, %4, 1)")
                .arg(id)
                .arg(pessoa)
                .arg(documento)
                .arg(tipo));
        for (const ParcelaTeste& p : parcelas)
            sql(QStringLiteral("INSERT INTO Tit_Parcelas (ID_Titulo, Parcela, Dta_Emissao, Dta_Vencimento, ID_CtaOrigem,"
                               " ID_Carteira, ID_EspecieDocumento, Nosso_Numero, Vlr_Parcela, Vlr_Liquido, ID_LoteFatura,"
                               " Orig_Registro) VALUES (%1, %2, '2024-02-05', '2024-03-05', %3, %4, 13, %5, %6, %6, %7, 1)")
                    .arg(id)
                    .arg(p.parcela)
                    .arg(kBoletoConta)
                    .arg(kBoletoCarteira)
                    .arg(p.nossoNumero)
                    .arg(QLatin1String(p.valor))
                    .arg(p.lote));
    }
};

} // namespace vemo::test
